/*
 * Turns a compiled band into prepared page items in two steps. Fill evaluates each text and
 * bar-code object once for the evaluator's current row, keeping texts and typed values by object
 * index, and measures how far a stretching band must grow. Place then puts each object at the
 * band's origin, grows the objects touching the bottom by that amount and appends the items to the
 * page.
 */
#include "ItemBuilder.h"
#include "BarcodeEncoder.h"
#include "Evaluator.h"
#include "TextLayout.h"
#include <algorithm>

namespace {

constexpr double kTouch = 0.05;  // mm: an object this close to the band's bottom grows with the band

bool PrintsText(const CompiledObject& o) { return o.source->type == ObjectType::Text || o.source->type == ObjectType::BarCode; }

}  // namespace

ItemBuilder::Filled ItemBuilder::Fill(const CompiledBand& band, Evaluator& evaluator)
{
    Filled filled;
    filled.texts.resize(band.objects.size());
    filled.values.resize(band.objects.size());
    for (size_t i = 0; i < band.objects.size(); ++i) {
        const CompiledObject& o = band.objects[i];
        // Other objects keep an empty text and a Null value at their index, so indices stay
        // aligned with band.objects.
        if (!PrintsText(o)) continue;
        filled.texts[i] = evaluator.Text(o.text, o.format, &filled.values[i]);
    }
    filled.height = band.source->height;
    if (band.source->stretch) {
        // A band never shrinks below its design height: a 10 mm band holding text at y 2 that
        // needs 12 mm becomes 14 mm, so grow is 4.
        filled.height = std::max(filled.height, StretchedHeight(band, filled));
        filled.grow = filled.height - band.source->height;
    }
    return filled;
}

double ItemBuilder::StretchedHeight(const CompiledBand& band, const Filled& filled)
{
    double height = 0;
    for (size_t i = 0; i < band.objects.size(); ++i) {
        const CompiledObject& o = band.objects[i];
        // Only non-empty text objects that wrap can stretch the band.
        if (o.source->type != ObjectType::Text || !o.style->wordWrap || filled.texts[i].isEmpty()) continue;
        const double needed = TextLayout::NeededHeight(filled.texts[i], *o.style, o.source->rect.width());
        height = std::max(height, o.source->rect.y() + needed);
    }
    return height;
}

PreparedItem ItemBuilder::MakeItem(const CompiledObject& object, const Filled& filled, size_t index, const QRectF& rect)
{
    PreparedItem item;
    item.type = object.source->type;
    item.rect = rect;
    item.style = object.style;
    item.text = filled.texts[index];
    item.value = filled.values[index];
    if (item.type == ObjectType::BarCode) {
        QSizeF barsSize = rect.size();
        // When the text is shown, room for one line is taken off the bar height.
        if (object.style->showText) barsSize.rheight() = std::max(0.0, barsSize.height() - TextLayout::LineHeight(object.style->font));
        BarcodeEncoder::Result code = BarcodeEncoder::Encode(object.source->symbology, item.text, barsSize);
        item.bars = std::move(code.bars);
        item.error = code.error;
    }
    return item;
}

void ItemBuilder::Place(const CompiledBand& band, const Filled& filled, const Placement& where, PreparedPage& page,
                        std::vector<int>* totalPagesItems)
{
    const double designBottom = band.source->height;
    for (size_t i = 0; i < band.objects.size(); ++i) {
        const CompiledObject& o = band.objects[i];
        QRectF rect = o.source->rect.translated(where.origin);
        if (filled.grow > 0) {
            // kTouch lets an object that ends within 0.05 mm of the bottom still count as touching
            // it.
            const bool touchesBottom = o.source->rect.bottom() >= designBottom - kTouch;
            const bool rule = o.source->type == ObjectType::Line && o.source->rect.height() == 0;
            if (touchesBottom && rule) rect.translate(0, filled.grow);  // a rule under the band stays under it
            else if (touchesBottom) rect.setHeight(rect.height() + filled.grow);
        }
        PreparedItem item = MakeItem(o, filled, i, rect);
        item.band = band.Kind();
        item.bandIndex = where.bandIndex;
        item.row = where.row;
        // The index is taken before the push, so it points at this item once appended and the page
        // count can be written into it later.
        if (o.usesTotalPages && totalPagesItems) totalPagesItems->push_back(int(page.items.size()));
        page.items.push_back(std::move(item));
    }
}
