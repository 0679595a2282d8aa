#pragma once
#include "VerticalGridRow.h"
#include <QPointer>
#include <QVariant>
#include <QWidget>

// A row with a value and an editor that is always shown in the row's value cell. The value may be
// Null (an invalid QVariant), which every row starts with and which the editor shows as empty.
// The value follows the editor as the user types or picks; SetValue shows a value in the editor.
class VerticalGridEditorRow : public VerticalGridRow {
    Q_OBJECT
public:
    ~VerticalGridEditorRow() override;

    QVariant Value() const { return value_; }
    // The value in the row's own type (see each row kind); anything that is no such value is Null.
    void SetValue(const QVariant& value);
    bool IsNull() const { return !value_.isValid(); }
    // The value as text: empty for Null.
    virtual QString Text() const;

    QWidget* Editor() const { return editor_; }
    // The widget that takes the keyboard focus and the keys of the editor.
    QWidget* KeyTarget() const;
    // Takes what is still pending in the editor (a date being typed) into the value. False when
    // it is no value: the row has refused it (see each row kind).
    virtual bool PostEditor() { return true; }

signals:
    void ValueChanged();

protected:
    VerticalGridEditorRow(const QString& name, const QString& caption, QObject* owner);

    virtual QWidget* CreateEditor(QWidget* parent) = 0;
    // The row's own type for a value given to SetValue.
    virtual QVariant Normalized(const QVariant& value) const { return value; }
    // Shows value_ in the editor. What the editor reports meanwhile is not taken as typed.
    virtual void ShowValue() = 0;
    // The editor's report of a value the user has entered.
    void EditorChanged(const QVariant& value);
    void Redisplay();

private:
    friend class VerticalGrid;
    void AttachEditor(QWidget* host);

    QVariant value_;
    QPointer<QWidget> editor_;
    bool showing_ = false;
};
