#include "ReportTable.h"
#include "PageSheet.h"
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

// A page's texts in the rows and columns the Excel export gives them; empty cells at the end of
// a row are dropped, and so are rows without text.
void AddPageRows(const PreparedPage& page, std::vector<std::vector<ReportTable::Cell>>& rows)
{
    for (const auto& sheetRow : PageSheet::From(page).rows) {
        std::vector<ReportTable::Cell> cells;
        for (const PageSheet::Cell& cell : sheetRow) cells.push_back({cell.text, cell.value});
        while (!cells.empty() && cells.back().text.isEmpty()) cells.pop_back();
        if (!cells.empty()) rows.push_back(std::move(cells));
    }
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
    if (rows.empty()) {
        for (const PreparedPage& page : pages) AddPageRows(page, table.rows);
        return table;
    }
    if (!header.empty()) table.header = Cells(header.begin()->second);
    table.rows.reserve(rows.size());
    for (auto& [index, band] : rows) table.rows.push_back(Cells(band));
    return table;
}
