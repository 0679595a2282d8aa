/*
 * Reads a column's length limit back from the table's stored CREATE text in sqlite_master.
 */
#include "ColumnWidth.h"
#include "Connection.h"
#include "SqlText.h"
#include "Statement.h"
#include <QRegularExpression>
#include <sqlite3.h>

int ColumnWidth(Connection& connection, const QString& table, const QString& column)
{
    Statement st(connection.Handle(), QStringLiteral("select sql from sqlite_master where type='table' and name=") +
                                          SqlText::QuotedAsIs(table) + QStringLiteral(" collate nocase"));
    // No table of that name, compared without case, gives 0.
    if (!st.Step()) return 0;
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0)));
    // The column may be quoted with ", ` or [ ], and spaces may surround each part; for example,
    // "CHECK (length([zcCode]) <= 20)" gives 20. The name is escaped so its characters match
    // literally, and the first match wins.
    const QRegularExpression check(QStringLiteral(R"(length\s*\(\s*["`\[]?%1["`\]]?\s*\)\s*<=\s*(\d+))")
                                       .arg(QRegularExpression::escape(column)),
                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = check.match(sql);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
