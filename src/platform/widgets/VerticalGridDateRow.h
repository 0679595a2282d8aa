#pragma once
#include "VerticalGridEditorRow.h"
#include <QDate>

class DateEdit;

// A date row: a date typed as "yyyy-mm-dd" (or as the date edit reads it) or picked from a
// calendar. Its value is a QDate, or Null while the editor is empty. A text that is no date yet
// leaves the value as it was; when the editor is left or posted, it is undone and the clerk told.
class VerticalGridDateRow : public VerticalGridEditorRow {
    Q_OBJECT
public:
    VerticalGridDateRow(const QString& name, const QString& caption, QObject* owner);
    DateEdit* Edit() const;

    QDate Date() const { return Value().toDate(); }
    QString Text() const override;  // "yyyy-mm-dd"; empty for Null
    bool PostEditor() override;

protected:
    QWidget* CreateEditor(QWidget* parent) override;
    QVariant Normalized(const QVariant& value) const override;
    void ShowValue() override;

private:
    void Typed(const QString& text);
};
