#pragma once
#include "Transaction.h"
#include <optional>

class Connection;

// A unit of work (Transaction) that holds the database's write lock from the moment it is made
// rather than from its first write: while it lives no other program writes, so what it read and
// decided (and the files it moved meanwhile) still agree with the database when it commits. It is
// made where no other unit is open on the connection: it begins SQLite's transaction.
class WriteLock {
public:
    enum class Wait { AsUsual, Not };
    // With Wait::AsUsual, waits as every statement does and throws DbError when the lock stays
    // taken; with Wait::Not, gives up at once (Held() is then false and nothing is open).
    WriteLock(Connection& connection, Wait wait);
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool Held() const { return unit_.has_value(); }
    void Commit();  // throws DbError; the lock ends with the commit

private:
    std::optional<Transaction> unit_;
};
