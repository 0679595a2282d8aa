#pragma once
#include <QString>

class Connection;

// One unit of work on the connection, begun when made and undone when it ends without Commit
// (an exception, an early return). Made while another transaction is open, it is a savepoint of
// that one: Commit keeps its work as part of the outer transaction, and undoing it undoes only
// what was done since it was made; the outer transaction goes on either way.
class Transaction {
public:
    explicit Transaction(Connection& connection);  // throws DbError
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();    // throws DbError; a failed commit leaves the work to be undone at the end
    // Throws DbError; a transaction SQLite already ended on its own is no error, and neither is a
    // second call or a call after Commit.
    void Rollback();
    bool Nested() const { return !savepoint_.isEmpty(); }

private:
    Connection& connection_;
    QString savepoint_;  // empty for the outermost transaction
    bool open_ = true;
};
