#pragma once
#include <QList>
#include <QString>

class Connection;

namespace ColumnOrigin {
// For each result column of a select, whether it is a table's autonumber (its integer primary
// key) taken over unchanged; a computed column, an expression or a column of a view that
// computes it is not. The statement is prepared under the read-only check, never run.
QList<bool> Autonumbers(Connection& connection, const QString& sql);
}
