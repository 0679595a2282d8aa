#include "Statement.h"
#include "DbError.h"
#include "SqliteReason.h"
#include "StepWatch.h"
#include <QDateTime>
#include <QVariant>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>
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

// Table-valued pragmas that only read: schema lists and checks. Every other one (pragma_optimize
// runs ANALYZE when stepped) is refused.
bool ReadingPragmaTable(const char* table)
{
    static constexpr const char* reading[] = {
        "pragma_table_info",     "pragma_table_xinfo",     "pragma_table_list",       "pragma_index_list",
        "pragma_index_info",     "pragma_index_xinfo",     "pragma_foreign_key_list", "pragma_foreign_key_check",
        "pragma_collation_list", "pragma_database_list",   "pragma_function_list",    "pragma_module_list",
        "pragma_pragma_list",    "pragma_compile_options", "pragma_integrity_check",  "pragma_quick_check",
    };
    for (const char* name : reading)
        if (sqlite3_stricmp(table, name) == 0) return true;
    return false;
}

// Functions that change something outside the result: the FTS3 tokenizer pointer, the loading of
// code, the merge of an FTS3 index, the error log.
bool FunctionWithSideEffects(const char* name)
{
    static constexpr const char* refused[] = {"fts3_tokenizer", "load_extension", "optimize", "sqlite_log"};
    for (const char* r : refused)
        if (name && sqlite3_stricmp(name, r) == 0) return true;
    return false;
}

// Lets a statement being prepared read tables and call functions, nothing else. SQLite asks it
// about every action of the statement; `refused` notes a denial.
int ReadingOnly(void* refused, int action, const char* table, const char* function, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (!FunctionWithSideEffects(function)) return SQLITE_OK;
        break;
    case SQLITE_READ:
        // A table-valued pragma runs its pragma only when stepped, past this check.
        if (table && sqlite3_strnicmp(table, "pragma_", 7) == 0 && !ReadingPragmaTable(table)) break;
        return SQLITE_OK;
    case SQLITE_UPDATE:
        // The first use of a table-valued function (json_each, pragma_table_info) on a connection
        // enters it in the connection's copy of the schema, which SQLite reports as an update of
        // sqlite_master. A statement that really writes is still refused by sqlite3_stmt_readonly,
        // and SQLite itself refuses every statement that writes sqlite_master.
        if (table && sqlite3_stricmp(table, "sqlite_master") == 0) return SQLITE_OK;
        break;
    default: break;
    }
    *static_cast<bool*>(refused) = true;
    return SQLITE_DENY;
}

// Refuses every change of the main database: rows, tables, indexes, triggers, views.
int NoWritesToFile(void*, int action, const char*, const char*, const char* database, const char*)
{
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW: return database && std::strcmp(database, "temp") == 0 ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_ALTER_TABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
    case SQLITE_ATTACH:
    case SQLITE_DETACH: return SQLITE_DENY;
    default: return SQLITE_OK;
    }
}

// The connections that refuse writes to their file. Side connections prepare on threads of their own.
std::mutex refusingMutex;
std::unordered_set<sqlite3*> refusing;

bool RefusesWrites(sqlite3* db)
{
    const std::lock_guard lock(refusingMutex);
    return refusing.count(db) > 0;
}
}  // namespace

void Statement::RefuseWritesToFile(sqlite3* db, bool refuse)
{
    {
        const std::lock_guard lock(refusingMutex);
        if (refuse)
            refusing.insert(db);
        else
            refusing.erase(db);
    }
    // Statements already prepared are prepared again under the new check before they next run.
    sqlite3_set_authorizer(db, refuse ? NoWritesToFile : nullptr, nullptr);
}

Statement::Statement(sqlite3* db, const QString& sql, Access access) : db_(db)
{
    StepWatch::RefuseReentry(db_);
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    bool refused = false;
    if (access == Access::ReadOnly) sqlite3_set_authorizer(db_, ReadingOnly, &refused);
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt_, &tail);
    if (access == Access::ReadOnly) sqlite3_set_authorizer(db_, RefusesWrites(db_) ? NoWritesToFile : nullptr, nullptr);
    // Statements the check is never asked about (VACUUM) still tell whether they write.
    if (refused || (rc == SQLITE_OK && stmt_ && access == Access::ReadOnly && !sqlite3_stmt_readonly(stmt_))) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DbError(QStringLiteral("查询语句不能修改数据库：") + sql);
    }
    if (rc != SQLITE_OK) {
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
    texts_.resize(size_t(sqlite3_bind_parameter_count(stmt_)));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

QString Statement::Subquery() const
{
    QString text = QString::fromUtf8(sqlite3_sql(stmt_));
    if (text.endsWith(u';')) text.chop(1);
    return text + u'\n';
}

bool Statement::Step()
{
    StepWatch::RefuseReentry(db_);
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DbError(SqliteReason::Of(db_, stmt_));
}

void Statement::Reset()
{
    StepWatch::RefuseReentry(db_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

QByteArray Statement::IsoText(const QDate& date, const QTime& time, bool withTime)
{
    if (date.year() < 1 || date.year() > 9999) {
        const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
        return (withTime ? day + u' ' + time.toString(QStringLiteral("hh:mm:ss")) : day).toUtf8();
    }
    // Written digit by digit: every date a run writes passes here.
    char text[19];
    const auto put = [&text](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10) text[i] = char('0' + value % 10);
    };
    put(0, date.year(), 4);
    text[4] = '-';
    put(5, date.month(), 2);
    text[7] = '-';
    put(8, date.day(), 2);
    if (!withTime) return QByteArray(text, 10);
    text[10] = ' ';
    put(11, time.hour(), 2);
    text[13] = ':';
    put(14, time.minute(), 2);
    text[16] = ':';
    put(17, time.second(), 2);
    return QByteArray(text, 19);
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
        BindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool: BindInteger(index, value.toBool() ? 1 : 0); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: BindInteger(index, value.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: BindFloat(index, value.toDouble()); break;
    default: {
        const QByteArray t = StoredText(value);
        BindText(index, std::string_view(t.constData(), size_t(t.size())));
    }
    }
}

void Statement::BindNull(int index) { sqlite3_bind_null(stmt_, index); }
void Statement::BindInteger(int index, qint64 value) { sqlite3_bind_int64(stmt_, index, value); }
void Statement::BindFloat(int index, double value) { sqlite3_bind_double(stmt_, index, value); }

// A text goes in NUL-terminated with its length left to SQLite: only then does SQLite know it ends in
// a NUL, and it copies it once more for every CHECK on its length otherwise. The bytes stay with the
// statement, one buffer per parameter reused from row to row, so that a bind allocates nothing.
// A text with a NUL inside keeps its length and is copied by SQLite.
void Statement::BindText(int index, std::string_view utf8)
{
    const bool inner = !utf8.empty() && std::memchr(utf8.data(), 0, utf8.size());
    if (inner || index < 1 || index > int(texts_.size())) {
        sqlite3_bind_text(stmt_, index, utf8.empty() ? "" : utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    std::string& kept = texts_[size_t(index - 1)];
    kept.assign(utf8);
    sqlite3_bind_text(stmt_, index, kept.c_str(), -1, SQLITE_STATIC);
}

void Statement::BindDateTime(int index, const QDate& date, const QTime& time)
{
    const QByteArray t = IsoText(date, time, time != QTime(0, 0));
    BindText(index, std::string_view(t.constData(), size_t(t.size())));
}
