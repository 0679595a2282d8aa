#pragma once
#include <QString>

struct sqlite3;

// SQLite's reason for a failure as the clerk reads it: a Chinese sentence for the common failures
// (busy or locked, disk full, read-only, a database file replaced under the program, a write
// refused while an export reads, a text longer than its column, a duplicate key, a missing required
// value, a read or write error), followed by
// SQLite's own text in brackets. Other reasons are SQLite's text as it stands.
namespace SqliteReason {
QString Text(int extendedCode, const QString& sqliteText);
// The reason of the last failure on a connection.
QString Of(sqlite3* db);
// The sentence for a text longer than its column.
QString TooLong(const QString& column, int width);
// The sentence for a write to a read-only database.
QString ReadOnly();
// The sentence for a write after SQLite ended the transaction of the unit it belongs to.
QString UnitLost();
// The sentence for a write refused while an export reads the database (WritesRefused).
QString WritesRefused();
}  // namespace SqliteReason
