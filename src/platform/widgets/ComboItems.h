#pragma once
#include <QString>
#include <QVariant>

// Anything that holds look-up items (text, value, image): the image combo box and the
// image-combo editor of a vertical grid row.
class ComboItems {
public:
    virtual ~ComboItems() = default;
    virtual void ClearItems() = 0;
    virtual void AddItem(const QString& text, const QVariant& value, int imageIndex) = 0;
};
