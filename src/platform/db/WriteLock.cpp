#include "WriteLock.h"
#include "Connection.h"
#include "DbError.h"
#include "Query.h"

namespace {
// A statement that writes nothing but, like every write, first takes the write lock: a nested unit
// is a savepoint, which cannot begin as an immediate transaction does.
QString LockingStatement(Connection& connection)
{
    Query tables(&connection);
    tables.SetSQL(
        QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\' limit 1"));
    tables.Open();
    if (tables.IsEmpty()) throw DbError(QStringLiteral("数据库中没有数据表。"));
    QString name = tables.Fields(0).AsString();
    name.replace(u'"', QStringLiteral("\"\""));
    return QStringLiteral("delete from \"%1\" where 0").arg(name);
}
}  // namespace

WriteLock::WriteLock(Connection& connection, Wait wait)
{
    try {
        std::optional<ScopedPragma> noWait;
        if (wait == Wait::Not) noWait.emplace(connection, QStringLiteral("busy_timeout"), QStringLiteral("0"));
        unit_.emplace(connection, Connection::Lock::Immediate);
        if (unit_->Nested()) connection.Execute(LockingStatement(connection));
    } catch (const DbError&) {
        unit_.reset();
        if (wait == Wait::AsUsual) throw;
    }
}

void WriteLock::Commit()
{
    if (unit_) unit_->Commit();
}
