#pragma once
#include <QString>
#include <utility>
#include <vector>

class QLineEdit;
class DataGrid;

// The label of `column` of `table` as the form that writes it reads ("资产名称" for Asset.zcName);
// empty for a column that no form lets the clerk write. Names compare without regard to case, as
// the database's do.
QString ColumnLabel(const QString& table, const QString& column);

// Text editors take no more characters than their column holds, so the clerk meets the limit
// while typing rather than as a refused save; a paste that does not fit is refused whole, naming
// the column by its label.
void LimitToColumns(const QString& table, const std::vector<std::pair<QLineEdit*, QString>>& editors);
// One editor whose column changes (batch modification): it takes the width of `column` and refuses
// under `label`, the field's label on that form.
void LimitToColumn(QLineEdit* editor, const QString& table, const QString& column, const QString& label);
// Every grid column bound to a field of `table` that has a width.
void LimitGridToColumns(DataGrid* grid, const QString& table);
