/*
 * Backs the look-up row with an ImageComboBox. What the user picks becomes the row's value through
 * the picked item's value. Each change of the items shows the kept value again, so the value is
 * picked once an item with it exists.
 */
#include "VerticalGridComboRow.h"
#include "ImageComboBox.h"

VerticalGridComboRow::VerticalGridComboRow(const QString& name, const QString& caption, QObject* owner)
    : VerticalGridEditorRow(name, caption, owner)
{
}

ImageComboBox* VerticalGridComboRow::Combo() const { return static_cast<ImageComboBox*>(Editor()); }

QWidget* VerticalGridComboRow::CreateEditor(QWidget* parent)
{
    auto* combo = new ImageComboBox(parent);
    combo->setFrame(false);
    // activated: only what the user picks, never the selection that follows a change of items.
    connect(combo, &QComboBox::activated, this, [this](int index) { EditorChanged(Combo()->ItemValue(index)); });
    return combo;
}

void VerticalGridComboRow::ShowValue() { Combo()->SetValue(Value()); }

void VerticalGridComboRow::ClearItems()
{
    Combo()->ClearItems();
    // Redisplay runs ShowValue under the showing guard, so whatever the combo selects while the
    // items change is not taken as the user's pick.
    Redisplay();
}

void VerticalGridComboRow::AddItem(const QString& text, const QVariant& value, int imageIndex)
{
    Combo()->AddItem(text, value, imageIndex);
    Redisplay();
}

int VerticalGridComboRow::ItemCount() const { return Combo()->ItemCount(); }
QString VerticalGridComboRow::ItemText(int index) const { return Combo()->ItemText(index); }
QVariant VerticalGridComboRow::ItemValue(int index) const { return Combo()->ItemValue(index); }
int VerticalGridComboRow::ItemImage(int index) const { return Combo()->ItemImage(index); }
QString VerticalGridComboRow::DisplayText() const { return Combo()->Text(); }
