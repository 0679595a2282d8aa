#include "PageSheet.h"
#include <algorithm>
#include <map>

namespace {

constexpr double kSameEdge = 0.5;  // mm

using Row = std::vector<const PreparedItem*>;

// The text items in rows, top to bottom, each row left to right.
std::vector<Row> Rows(const PreparedPage& page)
{
    Row items;
    for (const PreparedItem& item : page.items)
        if (item.type == ObjectType::Text) items.push_back(&item);
    std::stable_sort(items.begin(), items.end(), [](const PreparedItem* a, const PreparedItem* b) { return a->rect.top() < b->rect.top(); });
    std::vector<Row> rows;
    double top = 0;
    for (const PreparedItem* item : items) {
        if (rows.empty() || item->rect.top() - top > kSameEdge) {
            rows.emplace_back();
            top = item->rect.top();
        }
        rows.back().push_back(item);
    }
    for (Row& row : rows)
        std::stable_sort(row.begin(), row.end(), [](const PreparedItem* a, const PreparedItem* b) { return a->rect.left() < b->rect.left(); });
    return rows;
}

// The left edges that items of at least two rows start at, in ascending order.
std::vector<double> ColumnEdges(const std::vector<Row>& rows)
{
    std::vector<std::pair<double, size_t>> lefts;  // edge, row
    for (size_t r = 0; r < rows.size(); ++r)
        for (const PreparedItem* item : rows[r]) lefts.emplace_back(item->rect.left(), r);
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> edges;
    for (size_t i = 0; i < lefts.size();) {
        size_t end = i + 1;
        bool shared = false;
        while (end < lefts.size() && lefts[end].first - lefts[end - 1].first <= kSameEdge) {
            shared |= lefts[end].second != lefts[i].second;
            ++end;
        }
        if (shared) edges.push_back(lefts[i].first);
        i = end;
    }
    return edges;
}

size_t ColumnOf(const std::vector<double>& edges, double left)
{
    const auto after = std::upper_bound(edges.begin(), edges.end(), left + kSameEdge);
    return size_t(std::max<std::ptrdiff_t>(0, after - edges.begin() - 1));
}

}  // namespace

PageSheet PageSheet::From(const PreparedPage& page)
{
    const std::vector<Row> rows = Rows(page);
    const std::vector<double> edges = ColumnEdges(rows);
    PageSheet sheet;
    std::map<size_t, double> widths;  // the widest item of each column
    for (const Row& row : rows) {
        std::vector<Cell> cells;
        for (const PreparedItem* item : row) {
            const size_t column = std::max(ColumnOf(edges, item->rect.left()), cells.size());
            cells.resize(column + 1);
            cells[column] = {item->text, item->value, item->style->frame};
            widths[column] = std::max(widths[column], item->rect.width());
        }
        sheet.rows.push_back(std::move(cells));
    }
    // A column of the table is as wide as the distance to the next one; others as their widest item.
    const size_t count = widths.empty() ? 0 : widths.rbegin()->first + 1;
    sheet.columnWidths.resize(count);
    for (size_t i = 0; i < count; ++i)
        sheet.columnWidths[i] = i + 1 < edges.size() ? edges[i + 1] - edges[i] : widths.count(i) ? widths[i] : 0;
    for (auto& cells : sheet.rows) cells.resize(count);
    return sheet;
}
