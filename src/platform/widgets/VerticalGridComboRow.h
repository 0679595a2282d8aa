#pragma once
#include "ComboItems.h"
#include "VerticalGridEditorRow.h"

class ImageComboBox;

// A look-up row: an image combo box of items (text, value that may be Null, image). The row's
// value is the value of the item picked; a value that no item has is kept and shows nothing, so
// the items may be filled before or after the value is set. Emptying the items keeps the value.
class VerticalGridComboRow : public VerticalGridEditorRow, public ComboItems {
    Q_OBJECT
public:
    VerticalGridComboRow(const QString& name, const QString& caption, QObject* owner);
    ImageComboBox* Combo() const;

    void ClearItems() override;
    void AddItem(const QString& text, const QVariant& value, int imageIndex = -1) override;
    int ItemCount() const;
    QString ItemText(int index) const;
    QVariant ItemValue(int index) const;
    int ItemImage(int index) const;
    // The text of the item picked; empty when no item has the value.
    QString DisplayText() const;

protected:
    QWidget* CreateEditor(QWidget* parent) override;
    void ShowValue() override;
};
