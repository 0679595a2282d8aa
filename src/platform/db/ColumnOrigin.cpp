/*
 * Tells, for each result column of a select, whether it comes straight from an autonumber column.
 * The statement is only prepared, each column's origin is read, and IsAutonumber checks that
 * origin against SQLite's table metadata.
 */
#include "ColumnOrigin.h"
#include "Connection.h"
#include "Statement.h"
#include <sqlite3.h>

namespace ColumnOrigin {

namespace {
bool IsAutonumber(sqlite3* db, const char* database, const char* table, const char* column)
{
    // An expression has no origin database, table or column, so it counts as no autonumber; so
    // does a column whose metadata lookup fails.
    if (!database || !table || !column) return false;
    const char* declaredType = nullptr;
    int primaryKey = 0;
    int autoIncrement = 0;
    if (sqlite3_table_column_metadata(db, database, table, column, &declaredType, nullptr, nullptr, &primaryKey,
                                      &autoIncrement) != SQLITE_OK)
        return false;
    // An AUTOINCREMENT column counts, and so does a primary key declared INTEGER in any letter
    // case.
    return autoIncrement || (primaryKey && declaredType && sqlite3_stricmp(declaredType, "INTEGER") == 0);
}
}  // namespace

QList<bool> Autonumbers(Connection& connection, const QString& sql)
{
    // Read-only: preparing a pragma already applies it.
    Statement statement(connection.Handle(), sql, Statement::Access::ReadOnly);
    sqlite3_stmt* h = statement.Handle();
    QList<bool> result;
    for (int c = 0; c < sqlite3_column_count(h); ++c)
        result << IsAutonumber(statement.Database(), sqlite3_column_database_name(h, c), sqlite3_column_table_name(h, c),
                               sqlite3_column_origin_name(h, c));
    return result;
}

}  // namespace ColumnOrigin
