#include "PageSheet.h"
#include <algorithm>

namespace {

constexpr double kSameEdge = 0.5;  // mm

// The distinct edges among the positions, in ascending order.
std::vector<double> Edges(std::vector<double> positions)
{
    std::sort(positions.begin(), positions.end());
    std::vector<double> edges;
    for (double p : positions)
        if (edges.empty() || p - edges.back() > kSameEdge) edges.push_back(p);
    return edges;
}

size_t IndexOf(const std::vector<double>& edges, double position)
{
    const auto after = std::upper_bound(edges.begin(), edges.end(), position + kSameEdge);
    return size_t(std::max<std::ptrdiff_t>(0, after - edges.begin() - 1));
}

void Put(PageSheet::Cell& cell, const PreparedItem& item)
{
    const bool taken = !cell.text.isEmpty() || cell.frame.Any();
    cell.text = taken && !item.text.isEmpty() ? cell.text + u'\n' + item.text : cell.text + item.text;
    cell.value = taken ? QVariant() : item.value;
    const ObjectFrame& f = item.style->frame;
    cell.frame.left |= f.left;
    cell.frame.top |= f.top;
    cell.frame.right |= f.right;
    cell.frame.bottom |= f.bottom;
}

}  // namespace

PageSheet PageSheet::From(const PreparedPage& page)
{
    std::vector<const PreparedItem*> items;
    std::vector<double> lefts, tops;
    for (const PreparedItem& item : page.items) {
        if (item.type != ObjectType::Text) continue;
        items.push_back(&item);
        lefts.push_back(item.rect.left());
        tops.push_back(item.rect.top());
    }
    const std::vector<double> columns = Edges(lefts);
    const std::vector<double> rows = Edges(tops);

    PageSheet sheet;
    sheet.rows.assign(rows.size(), std::vector<Cell>(columns.size()));
    sheet.columnWidths.resize(columns.size());
    for (size_t i = 0; i + 1 < columns.size(); ++i) sheet.columnWidths[i] = columns[i + 1] - columns[i];
    for (const PreparedItem* item : items) {
        const size_t column = IndexOf(columns, item->rect.left());
        Put(sheet.rows[IndexOf(rows, item->rect.top())][column], *item);
        if (column + 1 == columns.size())
            sheet.columnWidths[column] = std::max(sheet.columnWidths[column], item->rect.right() - columns[column]);
    }
    return sheet;
}
