#include "Statement.h"
#include "DbError.h"
#include "SqliteReason.h"
#include <QDateTime>
#include <cstdio>
#include <QVariant>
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

QByteArray Statement::IsoText(const QDate& date, const QTime& time, bool withTime)
{
    if (date.year() < 1 || date.year() > 9999) {
        const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
        return (withTime ? day + u' ' + time.toString(QStringLiteral("hh:mm:ss")) : day).toUtf8();
    }
    char text[20];
    if (withTime)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(), time.hour(),
                      time.minute(), time.second());
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    return QByteArray(text);
}

QByteArray Statement::StoredText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        return date.isValid() ? IsoText(date, QTime(0, 0), false) : QByteArray();
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) return {};
        return IsoText(dt.date(), dt.time(), dt.time() != QTime(0, 0));
    }
    default: return value.toString().toUtf8();
    }
}

void Statement::Bind(int index, const QVariant& value)
{
    if (value.isNull()) {
        sqlite3_bind_null(stmt_, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool: sqlite3_bind_int(stmt_, index, value.toBool() ? 1 : 0); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: sqlite3_bind_int64(stmt_, index, value.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(stmt_, index, value.toDouble()); break;
    default: {
        const QByteArray t = StoredText(value);
        sqlite3_bind_text(stmt_, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}
