/*
 * Keeps the row's value an int within minimum_ to maximum_, or Null. The spin edit's empty value
 * stands for Null, both when shown and when reported back.
 */
#include "VerticalGridSpinRow.h"
#include "VerticalGridSpinEdit.h"
#include <algorithm>

VerticalGridSpinRow::VerticalGridSpinRow(const QString& name, const QString& caption, QObject* owner)
    : VerticalGridEditorRow(name, caption, owner)
{
}

VerticalGridSpinEdit* VerticalGridSpinRow::SpinEdit() const { return static_cast<VerticalGridSpinEdit*>(Editor()); }

void VerticalGridSpinRow::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    // A maximum below the minimum is raised to it.
    maximum_ = std::max(minimum, maximum);
    // The editor must already exist here, since SpinEdit() is dereferenced.
    SpinEdit()->SetAllowedRange(minimum_, maximum_);
    // Running SetValue again turns a value now outside the range into Null.
    SetValue(Value());
}

QWidget* VerticalGridSpinRow::CreateEditor(QWidget* parent)
{
    auto* spin = new VerticalGridSpinEdit(parent);
    spin->setFrame(false);
    spin->SetAllowedRange(minimum_, maximum_);
    connect(spin, &QSpinBox::valueChanged, this, [this, spin](int value) {
        EditorChanged(spin->IsEmpty() ? QVariant() : QVariant(value));
    });
    return spin;
}

QVariant VerticalGridSpinRow::Normalized(const QVariant& value) const
{
    bool ok = false;
    // Going through text lets 12 and "12" alike pass, while 3.5 fails toLongLong and gives Null.
    // The range is checked before narrowing to int.
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!value.isValid() || !ok || number < minimum_ || number > maximum_) return {};
    return QVariant(int(number));
}

void VerticalGridSpinRow::ShowValue()
{
    if (IsNull()) SpinEdit()->SetEmpty();
    else SpinEdit()->setValue(Value().toInt());
}
