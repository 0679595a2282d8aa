/*
 * Keeps a combo box's selection and a remembered unmatched value in step. SetValue selects the
 * item whose value text matches, or clears the selection and stores the value in unmatched_. Value
 * returns that stored value while nothing is selected, and choosing any item clears it. Each item
 * keeps its image index under its own data role beside its value.
 */
#include "ImageComboBox.h"
#include "platform/ui/ImageLists.h"

namespace {
constexpr int ImageRole = Qt::UserRole + 1;
}

ImageComboBox::ImageComboBox(QWidget* parent) : QComboBox(parent)
{
    setMaxVisibleItems(20);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) unmatched_ = QVariant();
    });
}

void ImageComboBox::ClearValue()
{
    unmatched_ = QVariant();
    setCurrentIndex(-1);
}

void ImageComboBox::ClearItems()
{
    clear();
    ClearValue();
}

void ImageComboBox::AddItem(const QString& text, const QVariant& value, int imageIndex)
{
    addItem(imageIndex >= 0 ? ImageLists::Common(imageIndex) : QIcon(), text, value);
    setItemData(count() - 1, imageIndex, ImageRole);
    // QComboBox makes the first item added current; resetting to -1 makes the box start with
    // nothing selected.
    if (count() == 1) setCurrentIndex(-1);
}

QVariant ImageComboBox::ItemValue(int index) const { return itemData(index); }
int ImageComboBox::ItemImage(int index) const { return itemData(index, ImageRole).toInt(); }

QVariant ImageComboBox::Value() const
{
    const int index = currentIndex();
    return index < 0 ? unmatched_ : itemData(index);
}

void ImageComboBox::SetValue(const QVariant& value)
{
    if (value.isNull()) {
        for (int i = 0; i < count(); ++i)
            if (itemData(i).isNull()) {
                setCurrentIndex(i);
                return;
            }
        ClearValue();
        return;
    }
    const QString wanted = value.toString();
    for (int i = 0; i < count(); ++i)
        if (!itemData(i).isNull() && itemData(i).toString() == wanted) {
            setCurrentIndex(i);
            return;
        }
    setCurrentIndex(-1);
    unmatched_ = value;
}

void ImageComboBox::BeginUpdate()
{
    // Nested BeginUpdate and EndUpdate calls are counted, and only the outermost pair turns
    // painting off and on.
    if (updating_++ == 0) setUpdatesEnabled(false);
}

void ImageComboBox::EndUpdate()
{
    if (updating_ > 0 && --updating_ == 0) setUpdatesEnabled(true);
}
