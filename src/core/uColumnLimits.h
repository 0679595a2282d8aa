#pragma once
#include <QString>
#include <utility>
#include <vector>

class QLineEdit;
class DataGrid;

// Text editors take no more characters than their column holds, so the clerk meets the limit
// while typing rather than as a refused save; a paste that does not fit is refused whole.
void LimitToColumns(const QString& table, const std::vector<std::pair<QLineEdit*, QString>>& editors);
// Every grid column bound to a field of `table` that has a width.
void LimitGridToColumns(DataGrid* grid, const QString& table);
