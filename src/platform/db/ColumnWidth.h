#pragma once
#include <QString>

class Connection;

// The width of a text column: the n of its "CHECK (length(column) <= n)" in the table's
// definition; 0 when the column has none (or the table does not exist).
int ColumnWidth(Connection& connection, const QString& table, const QString& column);
