#pragma once
#include "VerticalGridEditorRow.h"

class QLineEdit;

// A row of free text. Its value is the text as typed (blanks kept), or Null until something is
// typed or set.
class VerticalGridTextRow : public VerticalGridEditorRow {
    Q_OBJECT
public:
    VerticalGridTextRow(const QString& name, const QString& caption, QObject* owner);
    QLineEdit* LineEdit() const;

protected:
    QWidget* CreateEditor(QWidget* parent) override;
    QVariant Normalized(const QVariant& value) const override;
    void ShowValue() override;
};
