#include "ReportTable.h"
#include <algorithm>
#include <map>

namespace {

using Band = std::vector<const PreparedItem*>;

std::vector<ReportTable::Cell> Cells(Band band)
{
    std::stable_sort(band.begin(), band.end(), [](const PreparedItem* a, const PreparedItem* b) {
        if (a->rect.left() != b->rect.left()) return a->rect.left() < b->rect.left();
        return a->rect.top() < b->rect.top();
    });
    std::vector<ReportTable::Cell> cells;
    cells.reserve(band.size());
    for (const PreparedItem* item : band) cells.push_back({item->text, item->value});
    return cells;
}

}  // namespace

ReportTable ReportTable::From(const PreparedReport& report)
{
    std::map<int, Band> header;  // by band index: the first one is used
    std::map<int, Band> rows;
    const std::vector<PreparedPage> pages = report.Pages();
    for (const PreparedPage& page : pages)
        for (const PreparedItem& item : page.items) {
            if (item.type != ObjectType::Text) continue;
            if (item.band == BandKind::ColumnHeader) header[item.bandIndex].push_back(&item);
            else if (item.band == BandKind::MasterData) rows[item.bandIndex].push_back(&item);
        }
    ReportTable table;
    if (!header.empty()) table.header = Cells(header.begin()->second);
    table.rows.reserve(rows.size());
    for (auto& [index, band] : rows) table.rows.push_back(Cells(band));
    return table;
}
