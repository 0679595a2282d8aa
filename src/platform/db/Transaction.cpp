#include "Transaction.h"
#include "Connection.h"
#include "DbError.h"

namespace {
// Savepoints are named apart so that each undoes to its own beginning.
int savepoints = 0;
}  // namespace

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    if (!connection_.InTransaction()) {
        connection_.BeginTrans();
        return;
    }
    savepoint_ = QStringLiteral("Nested%1").arg(++savepoints);
    connection_.Execute(QStringLiteral("SAVEPOINT ") + savepoint_);
}

Transaction::~Transaction()
{
    if (!open_) return;
    try {
        Rollback();
    } catch (const DbError&) {
        // A savepoint that cannot be undone must not be committed with the outer transaction:
        // all of it is undone, and the outer transaction's commit then fails.
        try {
            connection_.RollbackTrans();
        } catch (const DbError&) {
            // SQLite has ended the transaction itself: nothing of it is kept.
        }
    }
}

void Transaction::Commit()
{
    if (Nested())
        connection_.Execute(QStringLiteral("RELEASE ") + savepoint_);
    else
        connection_.CommitTrans();
    open_ = false;
}

void Transaction::Rollback()
{
    if (!open_) return;
    open_ = false;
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
