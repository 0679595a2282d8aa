#pragma once
#include "GridColumn.h"
#include "TextRanks.h"
#include "platform/db/Query.h"
#include <functional>
#include <map>
#include <vector>

// The rows a grid shows, as query rows in display order: the rows that pass every value filter,
// sorted by one column. Everything works in memory over the loaded rows; in grid mode the columns
// filtered and sorted on are read whole first.
namespace RowOrder {
// Value filters: column index -> the filter text (GridCell::FilterText) a row must have.
using Filters = std::map<int, QString>;

// The rows that pass the filters, in record order.
std::vector<int> Filtered(const Query& query, const std::vector<GridColumn>& columns, const Filters& filters);
// Sorts the rows by the column's values, stably (equal values keep their order): numbers as
// numbers, dates as dates, Booleans false before true, text by the Chinese collation (TextRanks);
// Null comes first in ascending order and last in descending order. `ranks`, where given, keeps
// the order of the texts for the next sort of the same column.
void Sort(std::vector<int>& rows, const Query& query, const GridColumn& column, Qt::SortOrder order, TextRanks* ranks = nullptr);
// The same order over values given by row; `raw` is called from several threads at once, and
// more than once for a row.
using RawValue = std::function<QVariant(int row)>;
void SortByValues(std::vector<int>& rows, const RawValue& raw, FieldKind kind, const GridColumn& column, Qt::SortOrder order,
                  TextRanks* ranks = nullptr);
}
