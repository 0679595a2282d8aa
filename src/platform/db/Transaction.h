#pragma once
#include "Connection.h"
#include <QString>

// One unit of work on the connection, begun when made and undone when it ends without Commit
// (an exception, an early return). Made while another unit is open, it is a savepoint of that
// one: Commit keeps its work as part of the outer unit, and undoing it undoes only what was done
// since it was made. When SQLite ends the transaction on its own (a full disk, an I/O error), or a
// savepoint cannot be undone and the whole transaction is undone instead, every unit open on the
// connection has lost its work: each further write of theirs and each commit fails, so nothing
// of them is kept piece by piece.
class Transaction {
public:
    // throws DbError; the lock is that of the outermost unit (a nested unit keeps the outer one's)
    explicit Transaction(Connection& connection, Connection::Lock lock = Connection::Lock::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();    // throws DbError; a failed commit leaves the work to be undone at the end
    // Throws DbError; a transaction SQLite already ended on its own is no error, and neither is a
    // second call or a call after Commit.
    void Rollback();
    bool Nested() const { return !savepoint_.isEmpty(); }

private:
    void Close();
    Connection& connection_;
    QString savepoint_;  // empty for the outermost unit
    bool open_ = true;
};
