#include "Transaction.h"
#include "DbError.h"
#include "SqliteReason.h"

namespace {
// Savepoints are named apart so that each undoes to its own beginning.
int savepoints = 0;
}  // namespace

Transaction::Transaction(Connection& connection, Connection::Lock lock) : connection_(connection)
{
    if (connection_.UnitLost()) throw DbError(SqliteReason::UnitLost());
    if (connection_.unitDepth_ == 0) {
        connection_.BeginTrans(lock);
    } else {
        savepoint_ = QStringLiteral("Nested%1").arg(++savepoints);
        connection_.Execute(QStringLiteral("SAVEPOINT ") + savepoint_);
    }
    ++connection_.unitDepth_;
}

Transaction::~Transaction()
{
    if (!open_) return;
    try {
        Rollback();
    } catch (const DbError&) {
        // A savepoint that cannot be undone must not be committed with the outer unit: all of it
        // is undone, and every unit over it then fails at its next write or its commit.
        try {
            connection_.RollbackTrans();
        } catch (const DbError&) {
            // SQLite has ended the transaction itself: nothing of it is kept.
        }
    }
}

void Transaction::Close()
{
    if (!open_) return;
    open_ = false;
    if (connection_.unitDepth_ > 0) --connection_.unitDepth_;
}

void Transaction::Commit()
{
    if (Nested())
        connection_.Execute(QStringLiteral("RELEASE ") + savepoint_);
    else
        connection_.CommitTrans();
    Close();
}

void Transaction::Rollback()
{
    if (!open_) return;
    Close();
    if (!Nested()) {
        connection_.RollbackTrans();
        return;
    }
    // The outer transaction may have been ended by SQLite itself (a full disk, a lost lock): then
    // there is no savepoint left to undo, and nothing of it was kept.
    if (!connection_.InTransaction()) return;
    connection_.Execute(QStringLiteral("ROLLBACK TO ") + savepoint_);
    connection_.Execute(QStringLiteral("RELEASE ") + savepoint_);
}
