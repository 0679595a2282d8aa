#include "Statement.h"
#include "DbError.h"
#include "SqliteReason.h"
#include <sqlite3.h>

namespace {
bool OnlyBlanksAndComments(const char* p)
{
    while (*p) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = strstr(p + 2, "*/");
            if (!end) return true;
            p = end + 2;
        } else {
            return false;
        }
    }
    return true;
}
}  // namespace

Statement::Statement(sqlite3* db, const QString& sql) : db_(db)
{
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt_, &tail) != SQLITE_OK) {
        const QString reason = SqliteReason::Of(db_);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DbError(reason);
    }
    if (tail && !OnlyBlanksAndComments(tail)) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DbError(QStringLiteral("一次只能执行一条 SQL 语句。"));
    }
    if (!stmt_)
        throw DbError(QStringLiteral("SQL 语句为空。"));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

bool Statement::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DbError(SqliteReason::Of(db_));
}

void Statement::Reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}
