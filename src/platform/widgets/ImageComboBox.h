#pragma once
#include <QComboBox>
#include <QVariant>
#include "ComboItems.h"

// A look-up combo box of items with a text, a value that may be Null and an image of the shared
// small image list. Its value is the selected item's value; a value no item has selects nothing.
class ImageComboBox : public QComboBox, public ComboItems {
    Q_OBJECT
public:
    explicit ImageComboBox(QWidget* parent = nullptr);

    void ClearItems() override;
    void AddItem(const QString& text, const QVariant& value, int imageIndex = -1) override;
    int ItemCount() const { return count(); }
    QString ItemText(int index) const { return itemText(index); }
    QVariant ItemValue(int index) const;
    int ItemImage(int index) const;

    // The selected item's value; null for the blank item. A value set that no item has is kept
    // (nothing is shown) until an item is chosen or the value is cleared, so that a stored ID of
    // a deleted entry is written back unchanged.
    QVariant Value() const;
    void SetValue(const QVariant& value);
    void ClearValue();
    QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }

    void BeginUpdate();
    void EndUpdate();

private:
    int updating_ = 0;
    QVariant unmatched_;
};
