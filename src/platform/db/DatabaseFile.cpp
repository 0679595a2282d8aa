#include "DatabaseFile.h"
#include "Connection.h"
#include "DbError.h"
#include "SqliteReason.h"
#include "Transaction.h"
#include "platform/os/TempFiles.h"
#include <cstdio>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace DatabaseFile {

void RunScript(Connection& connection, const QString& script)
{
    Transaction transaction(connection);
    char* error = nullptr;
    if (sqlite3_exec(connection.Handle(), script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString reason = error ? SqliteReason::Of(connection.Handle()) : QStringLiteral("unknown error");
        sqlite3_free(error);
        throw DbError(reason);
    }
    transaction.Commit();
}

void Create(const QString& path, const QStringList& scriptFiles)
{
    if (QFileInfo::exists(path)) throw DbError(QStringLiteral("文件已存在：%1").arg(path));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw DbError(QStringLiteral("无法创建数据库文件：%1").arg(path));
    }
    sqlite3_close(db);
    try {
        Connection connection;
        connection.Open(path);
        for (const QString& file : scriptFiles) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("无法读取脚本：%1").arg(file));
            RunScript(connection, QString::fromUtf8(f.readAll()));
        }
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

void Backup(Connection& connection, const QString& targetPath)
{
    // The copy is made beside the target and takes its name only when it is whole: one rename
    // replaces an earlier file of that name, so a failure never costs it.
    const QString partPath = TempFiles::For(targetPath, QStringLiteral("part"));
    QFile::remove(partPath);
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(partPath.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString reason = SqliteReason::Of(target);
        sqlite3_close(target);
        QFile::remove(partPath);
        throw DbError(QStringLiteral("无法创建备份文件“%1”：%2").arg(targetPath, reason));
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", connection.Handle(), "main");
    int rc = SQLITE_ERROR;
    if (backup) {
        rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    // A busy source leaves nothing in the target's own message: the step's code tells.
    const QString reason = sqlite3_errcode(target) != SQLITE_OK ? SqliteReason::Of(target)
                                                                : SqliteReason::Text(rc, QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_close(target);
    if (rc != SQLITE_DONE) {
        QFile::remove(partPath);
        throw DbError(QStringLiteral("备份数据库失败：%1").arg(reason));
    }
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(targetPath).constData()) != 0) {
        QFile::remove(partPath);
        throw DbError(QStringLiteral("无法写入备份文件“%1”。").arg(targetPath));
    }
}

}  // namespace DatabaseFile
