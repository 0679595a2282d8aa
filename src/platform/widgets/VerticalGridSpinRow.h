#pragma once
#include "VerticalGridEditorRow.h"

class VerticalGridSpinEdit;

// A whole-number row with a spin editor. Its value is an int, or Null while the editor is empty.
class VerticalGridSpinRow : public VerticalGridEditorRow {
    Q_OBJECT
public:
    VerticalGridSpinRow(const QString& name, const QString& caption, QObject* owner);
    VerticalGridSpinEdit* SpinEdit() const;
    // The numbers the editor offers (0 to 999999999 unless set); a value outside them is Null.
    void SetRange(int minimum, int maximum);

protected:
    QWidget* CreateEditor(QWidget* parent) override;
    QVariant Normalized(const QVariant& value) const override;
    void ShowValue() override;

private:
    int minimum_ = 0;
    int maximum_ = 999999999;
};
