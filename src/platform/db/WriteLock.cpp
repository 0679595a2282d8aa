/*
 * Takes the database's write lock by beginning an immediate transaction; with Wait::Not, a lock
 * that is taken leaves nothing open instead of throwing.
 */
#include "WriteLock.h"
#include "Connection.h"
#include "DbError.h"

WriteLock::WriteLock(Connection& connection, Wait wait)
{
    // A savepoint cannot take the lock as an immediate transaction does.
    Q_ASSERT(connection.UnitDepth() == 0);
    try {
        std::optional<ScopedPragma> noWait;
        if (wait == Wait::Not) noWait.emplace(connection, QStringLiteral("busy_timeout"), QStringLiteral("0"));
        unit_.emplace(connection, Connection::Lock::Immediate);
    } catch (const DbError&) {
        unit_.reset();
        // Only Wait::AsUsual passes the failure on; otherwise Held() reports false.
        if (wait == Wait::AsUsual) throw;
    }
}

void WriteLock::Commit()
{
    if (unit_) unit_->Commit();
}
