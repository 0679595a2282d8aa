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

    QVariant Value() const;  // null when nothing or the blank item is selected
    void SetValue(const QVariant& value);
    void ClearValue() { setCurrentIndex(-1); }
    QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }

    void BeginUpdate();
    void EndUpdate();

private:
    int updating_ = 0;
};
