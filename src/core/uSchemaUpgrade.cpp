#include "uSchemaUpgrade.h"
#include "uOperatorCodes.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include <QDateTime>
#include <sqlite3.h>
#include <QDir>

namespace SchemaUpgrade {

const std::vector<SchemaStep>& Steps()
{
    static const std::vector<SchemaStep> steps = {
        {1, UpgradeOperatorTable},
    };
    return steps;
}

int CurrentVersion() { return Steps().empty() ? 0 : Steps().back().version; }

int FileVersion(Connection& connection)
{
    Statement st(connection.Handle(), QStringLiteral("PRAGMA user_version"));
    return st.Step() ? sqlite3_column_int(st.Handle(), 0) : 0;
}

namespace {

QString MakeSafetyCopy(Connection& connection, const QString& backupFolder, int fromVersion)
{
    if (!QDir().mkpath(backupFolder))
        throw DbError(QStringLiteral("无法建立备份文件夹“%1”。").arg(backupFolder));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString path = QDir(backupFolder).filePath(QStringLiteral("mhdb%1-v%2.bak").arg(stamp).arg(fromVersion));
    DatabaseFile::Backup(connection, path);
    return path;
}

void RunStep(Connection& connection, const SchemaStep& step, QStringList& notices)
{
    QStringList stepNotices;
    connection.BeginTrans();
    try {
        step.apply(connection, stepNotices);
        connection.Execute(QStringLiteral("PRAGMA user_version = %1").arg(step.version));
        connection.CommitTrans();
    } catch (const std::exception& e) {
        connection.RollbackTrans();
        throw DbError(QStringLiteral("数据库升级到第%1版失败：%2").arg(step.version).arg(QString::fromUtf8(e.what())));
    }
    notices += stepNotices;
}

}  // namespace

QStringList Run(Connection& connection, const QString& backupFolder, const std::vector<SchemaStep>& steps, QString* safetyCopy)
{
    const int from = FileVersion(connection);
    QStringList notices;
    bool copied = false;
    for (const SchemaStep& step : steps) {
        if (step.version <= from) continue;
        if (!copied && !backupFolder.isEmpty()) {
            const QString copy = MakeSafetyCopy(connection, backupFolder, from);
            if (safetyCopy) *safetyCopy = copy;
            copied = true;
        }
        RunStep(connection, step, notices);
    }
    return notices;
}

QStringList Run(Connection& connection, const QString& backupFolder, QString* safetyCopy)
{
    return Run(connection, backupFolder, Steps(), safetyCopy);
}

}  // namespace SchemaUpgrade
