#pragma once
#include "VerticalGridEditorRow.h"

class QCheckBox;

// A yes/no row with a check box. Its value is a bool once the box is clicked or a value set, and
// Null before (shown unchecked).
class VerticalGridCheckRow : public VerticalGridEditorRow {
    Q_OBJECT
public:
    VerticalGridCheckRow(const QString& name, const QString& caption, QObject* owner);
    QCheckBox* CheckBox() const;

protected:
    QWidget* CreateEditor(QWidget* parent) override;
    QVariant Normalized(const QVariant& value) const override;
    void ShowValue() override;
};
