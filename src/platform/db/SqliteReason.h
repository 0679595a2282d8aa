#pragma once
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// SQLite's reason for a failure as the clerk reads it: a Chinese sentence for the common failures
// (busy or locked, disk full, read-only, a database file replaced under the program, a write
// refused while an export reads, a text longer than its column, a duplicate key, a missing required
// value, a read or write error), followed by
// SQLite's own text in brackets. Other reasons are SQLite's text as it stands.
namespace SqliteReason {
QString Text(int extendedCode, const QString& sqliteText);
// The reason of the last failure on a connection.
QString Of(sqlite3* db);
// The same for a failure of `statement`: a text too long for its column is named by the label of
// the column in the table the statement writes.
QString Of(sqlite3* db, sqlite3_stmt* statement);
// The sentence for a text longer than its column; `field` is the name the clerk reads.
QString TooLong(const QString& field, int width);

// The label under which the clerk knows `column` of `table`; empty when the program gives it none.
using ColumnLabelOf = QString (*)(const QString& table, const QString& column);
// The program's labels for the refusals of Of(db, statement); without them a column is named as
// the database names it.
void UseColumnLabels(ColumnLabelOf labelOf);
// The sentence for a write to a read-only database.
QString ReadOnly();
// The sentence for a write after SQLite ended the transaction of the unit it belongs to.
QString UnitLost();
// The sentence for a write refused while an export reads the database (WritesRefused).
QString WritesRefused();
}  // namespace SqliteReason
