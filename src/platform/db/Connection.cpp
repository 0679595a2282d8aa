#include "Connection.h"
#include "DbError.h"
#include "SqliteReason.h"
#include "Statement.h"
#include "StepWatch.h"
#include <QFileInfo>
#include <QScopeGuard>
#include <sqlite3.h>

Connection::~Connection() { Close(); }

void Connection::Open(const QString& path) { OpenFile(path, false); }
void Connection::OpenReadOnly(const QString& path) { OpenFile(path, true); }
void Connection::OpenBeside(const QString& path) { OpenFile(path, true, 0); }

void Connection::OpenFile(const QString& path, bool readOnly, int busyWaitMs)
{
    Close();
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("找不到数据库文件“%1”。").arg(path));
    OpenHandle(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, busyWaitMs);
    readOnly_ = readOnly;
    try {
        if (!readOnly) UseDeleteJournal();
        // The probe makes SQLite read the header: junk fails here, not at the first form.
        Statement probe(db_, QStringLiteral("select count(*) from sqlite_master"));
        probe.Step();
    } catch (const DbError& e) {
        const bool busy = Busy();
        const bool changeToUndo = ChangeToUndo();
        Close();
        if (busy) throw DbError(QStringLiteral("数据库正被其他程序使用，请稍后再试。"));
        if (changeToUndo)
            throw UnfinishedChange(QStringLiteral("“%1”留有未完成的修改，须先撤销才能使用，撤销需要写入权限。").arg(path));
        throw DbError(QStringLiteral("“%1”不是有效的数据库文件：%2").arg(path, e.message()));
    }
}

void Connection::OpenInMemory()
{
    Close();
    OpenHandle(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void Connection::OpenHandle(const QString& path, int flags, int busyWaitMs)
{
    sqlite3* db = nullptr;
    const QByteArray utf8 = path.toUtf8();
    // The program uses its connection from one thread only: SQLite need not lock it per call.
    const int rc = sqlite3_open_v2(utf8.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw DbError(QStringLiteral("无法打开数据库文件“%1”：%2").arg(path, reason));
    }
    db_ = db;
    path_ = path;
    sqlite3_commit_hook(db_, &Connection::RefuseCommitOfLostUnit, this);
    try {
        Harden();
    } catch (...) {
        Close();
        throw;
    }
    // Before the first statement: while another program writes, every statement waits its turn.
    sqlite3_busy_timeout(db_, busyWaitMs);
}

// A database file may come from elsewhere, and stored queries are SQL that users typed: nothing in
// a file or a statement may write the schema by hand, re-point the FTS3 tokenizer, or run a function
// with side effects from inside a view or trigger. The program makes no trigger, so a trigger in a
// file came with the file: none runs, whatever it would write, also not during the upgrade steps.
void Connection::Harden()
{
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    int triggers = 1;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &triggers);
    if (triggers != 0) throw DbError(QStringLiteral("无法关闭数据库文件“%1”中的触发器。").arg(path_));
}

// The database stays one file. Setting the mode needs a write lock, so it is only asked for when
// the file is in another mode; reading the mode waits for a writer like any other query.
void Connection::UseDeleteJournal()
{
    QString current;
    {
        Statement mode(db_, QStringLiteral("PRAGMA journal_mode"));
        if (mode.Step()) current = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(mode.Handle(), 0)));
    }
    if (current.compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0) Execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

bool Connection::Busy() const
{
    const int code = sqlite3_errcode(db_) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool Connection::ChangeToUndo() const { return sqlite3_extended_errcode(db_) == SQLITE_READONLY_ROLLBACK; }

void Connection::Close()
{
    if (db_ && writesRefused_ > 0) Statement::RefuseWritesToFile(db_, false);  // no refusal outlives the handle
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    readOnly_ = false;
    unitDepth_ = 0;
}

// After SQLite has ended a unit's transaction on its own, each further write of the unit would
// run in a transaction of its own and be kept: a write that commits while a unit is open, other
// than the unit's own COMMIT, is turned into a rollback. This holds for every way of writing
// (Execute, prepared inserts, data sets), not only for Execute's own check.
int Connection::RefuseCommitOfLostUnit(void* connection)
{
    const auto* self = static_cast<const Connection*>(connection);
    return self->unitDepth_ > 0 && !self->committing_ ? 1 : 0;
}

sqlite3* Connection::Handle() const
{
    if (!db_)
        throw DbError(QStringLiteral("数据库连接未打开。"));
    StepWatch::RefuseReentry(db_);
    return db_;
}

void Connection::RequireWritable() const
{
    if (readOnly_) throw DbError(SqliteReason::ReadOnly());
}

QString Connection::ErrorText() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

void Connection::BeginTrans(Lock lock)
{
    Execute(lock == Lock::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

void Connection::CommitTrans()
{
    committing_ = true;
    const auto done = qScopeGuard([this] { committing_ = false; });
    Execute(QStringLiteral("COMMIT"));
}

void Connection::RollbackTrans()
{
    if (InTransaction())
        Execute(QStringLiteral("ROLLBACK"));
}

bool Connection::InTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

int Connection::Execute(const QString& sql)
{
    if (UnitLost()) throw DbError(SqliteReason::UnitLost());
    Statement st(Handle(), sql);
    while (st.Step()) {
    }
    return sqlite3_changes(db_);
}

qint64 Connection::LastInsertRowId() const { return sqlite3_last_insert_rowid(Handle()); }

ScopedPragma::ScopedPragma(Connection& connection, const QString& name, const QString& value) : connection_(connection), name_(name)
{
    Statement current(connection.Handle(), QStringLiteral("PRAGMA ") + name);
    if (current.Step()) former_ = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(current.Handle(), 0)));
    connection.Execute(QStringLiteral("PRAGMA %1=%2").arg(name, value));
}

ScopedPragma::~ScopedPragma()
{
    try {
        if (connection_.Connected() && !former_.isEmpty()) connection_.Execute(QStringLiteral("PRAGMA %1=%2").arg(name_, former_));
    } catch (const DbError&) {
        // The pragma keeps its value; nothing is lost.
    }
}

WritesRefused::WritesRefused(Connection& connection) : connection_(connection), db_(connection.Handle())
{
    if (connection_.writesRefused_++ == 0) Statement::RefuseWritesToFile(db_, true);
}

WritesRefused::~WritesRefused()
{
    if (--connection_.writesRefused_ == 0 && connection_.db_ == db_) Statement::RefuseWritesToFile(db_, false);
}
