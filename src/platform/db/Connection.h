#pragma once
#include "DbError.h"
#include <QString>

struct sqlite3;

// A file that a program killed while writing left with its change unfinished (the "-journal"
// beside it is hot): SQLite must undo the change before anyone reads the file, and undoing it
// writes, which a read-only connection cannot.
class UnfinishedChange : public DbError {
public:
    using DbError::DbError;
};

// The one connection to the database file. Opening never creates the file, and a file that is
// not a database is refused at once rather than at the first query.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Open(const QString& path);  // throws DbError
    // For reading a file that must stay exactly as it is (a chosen backup, a database the program
    // may not change): its journal mode stays, and SQLite refuses every write, whatever the rights
    // of the user. Throws UnfinishedChange for a file with a change still to undo.
    void OpenReadOnly(const QString& path);  // throws DbError
    // For reading a file beside the program's connection, by work that has another way should it
    // fail: read-only as above, and a file another connection holds busy is given up at once
    // rather than waited for.
    void OpenBeside(const QString& path);  // throws DbError
    // A new, empty database that lives in memory until Close (reference copies of the schema).
    void OpenInMemory();  // throws DbError
    void Close();
    bool Connected() const { return db_ != nullptr; }
    bool ReadOnly() const { return readOnly_; }
    // For changes made past SQLite (replacing the file): throws the read-only reason as a write
    // would.
    void RequireWritable() const;
    QString Path() const { return path_; }

    // Deferred takes the write lock at the first write; Immediate at once, so that what a unit reads
    // before it writes is still so when it writes, whatever another program does meanwhile.
    enum class Lock { Deferred, Immediate };
    void BeginTrans(Lock lock = Lock::Deferred);
    void CommitTrans();
    // Rolls back the open transaction; a transaction SQLite already ended on its own is no error.
    void RollbackTrans();
    bool InTransaction() const;
    // The units of work (Transaction) open on the connection: the outermost is SQLite's
    // transaction, each further one a savepoint of it.
    int UnitDepth() const { return unitDepth_; }
    // A unit is open, but SQLite has ended its transaction on its own (a full disk, an I/O error,
    // a lost lock): nothing more of the unit may be written, nor committed.
    bool UnitLost() const { return unitDepth_ > 0 && !InTransaction(); }

    // Runs exactly one statement that returns no rows; a text with a second statement is refused.
    // Returns the number of rows the statement changed.
    int Execute(const QString& sql);
    qint64 LastInsertRowId() const;

    sqlite3* Handle() const;  // throws DbError when closed

private:
    friend class Transaction;
    friend class WritesRefused;
    static int RefuseCommitOfLostUnit(void* connection);
    void OpenFile(const QString& path, bool readOnly, int busyWaitMs = 5000);
    void OpenHandle(const QString& path, int flags, int busyWaitMs = 5000);
    void Harden();
    void UseDeleteJournal();
    bool Busy() const;
    bool ChangeToUndo() const;
    QString ErrorText() const;
    sqlite3* db_ = nullptr;
    QString path_;
    bool readOnly_ = false;
    int unitDepth_ = 0;
    bool committing_ = false;
    int writesRefused_ = 0;
};

// While it lives, a statement that would change the connection's database file is refused before
// it runs (SqliteReason::WritesRefused); temporary tables may still change. For a pass that reads
// the file on another connection and holds its read lock while it waits for its reader: a change
// here could not commit before the pass ends, and would fail after the whole busy timeout.
class WritesRefused {
public:
    explicit WritesRefused(Connection& connection);
    ~WritesRefused();
    WritesRefused(const WritesRefused&) = delete;
    WritesRefused& operator=(const WritesRefused&) = delete;

private:
    Connection& connection_;
    sqlite3* db_;
};

// A pragma of the connection set to `value` for as long as this lives; the former value comes
// back after it. A pragma that cannot be set back keeps the new value; nothing is lost.
class ScopedPragma {
public:
    ScopedPragma(Connection& connection, const QString& name, const QString& value);  // throws DbError
    ~ScopedPragma();
    ScopedPragma(const ScopedPragma&) = delete;
    ScopedPragma& operator=(const ScopedPragma&) = delete;

private:
    Connection& connection_;
    QString name_;
    QString former_;
};

// A page cache of `kib` KiB for the connection while it lives, for one large write: SQLite's
// default of 2 MB makes a write of many rows put pages out and read them back before the commit.
// The former size comes back after it, and with it the memory.
class LargePageCache : public ScopedPragma {
public:
    LargePageCache(Connection& connection, int kib) : ScopedPragma(connection, QStringLiteral("cache_size"), QString::number(-kib)) {}
};
