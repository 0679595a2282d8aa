/*
 * Backs the yes/no row with a check box: a click reports the box's new state as the value, and a
 * value that is set is turned into a bool or Null and shown, with Null drawn unchecked.
 */
#include "VerticalGridCheckRow.h"
#include <QCheckBox>

VerticalGridCheckRow::VerticalGridCheckRow(const QString& name, const QString& caption, QObject* owner)
    : VerticalGridEditorRow(name, caption, owner)
{
}

QCheckBox* VerticalGridCheckRow::CheckBox() const { return static_cast<QCheckBox*>(Editor()); }

QWidget* VerticalGridCheckRow::CreateEditor(QWidget* parent)
{
    auto* box = new QCheckBox(parent);
    // clicked comes only from the user, not from setChecked in ShowValue, so showing a value is
    // not taken as typed.
    connect(box, &QCheckBox::clicked, this, [this](bool checked) { EditorChanged(checked); });
    return box;
}

QVariant VerticalGridCheckRow::Normalized(const QVariant& value) const
{
    return value.isValid() ? QVariant(value.toBool()) : QVariant();
}

void VerticalGridCheckRow::ShowValue() { CheckBox()->setChecked(Value().toBool()); }
