#include "DatabaseFile.h"
#include "Connection.h"
#include "DbError.h"
#include "SqliteReason.h"
#include "Transaction.h"
#include "platform/os/SafeFile.h"
#include "platform/os/Writable.h"
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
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

bool InWalMode(const QString& path)
{
    // Bytes 18 and 19 of the header are the file format's write and read versions: 2 is WAL.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && (header[18] == 2 || header[19] == 2);
}

namespace {

// Copies the database of `source` with SQLite's online backup into a file made beside
// `targetPath`, which takes that name only when it is whole: one rename replaces an earlier file
// of that name, so a failure never costs it. A new file takes the permissions of the file at
// `modeOf`; one that replaces another keeps that one's.
void CopyInto(sqlite3* source, const QString& targetPath, const QString& modeOf)
{
    SafeFile::Staged part(targetPath, QStringLiteral("part"));
    part.TakeModeOf(modeOf);
    const QByteArray partPath = part.Path().toUtf8();
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(partPath.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString reason = SqliteReason::Of(target);
        sqlite3_close(target);
        throw CopyFailed(QStringLiteral("无法创建备份文件“%1”：%2").arg(targetPath, reason), reason);
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    int rc = SQLITE_ERROR;
    if (backup) {
        rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    // A busy source leaves nothing in the target's own message: the step's code tells.
    const QString reason = sqlite3_errcode(target) != SQLITE_OK ? SqliteReason::Of(target)
                                                                : SqliteReason::Text(rc, QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_close(target);
    // A damaged source is the source's fault, not the copy's.
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB) throw DbError(QStringLiteral("备份数据库失败：%1").arg(reason));
    if (rc != SQLITE_DONE) throw CopyFailed(QStringLiteral("备份数据库失败：%1").arg(reason), reason);
    try {
        part.Commit();
    } catch (const std::runtime_error& e) {
        throw CopyFailed(QString::fromUtf8(e.what()), QString::fromUtf8(e.what()));
    }
}

}  // namespace

void Backup(Connection& connection, const QString& targetPath) { CopyInto(connection.Handle(), targetPath, connection.Path()); }

void CopyFile(const QString& sourcePath, const QString& targetPath, const QString& modeOf)
{
    // Read-only: the chosen file stays byte for byte as it was (unless it holds a change to undo),
    // while SQLite still reads the changes that a "-wal" beside it holds. The index of that "-wal"
    // that SQLite makes for reading it goes again, so that nothing new is left beside the file.
    const QString index = sourcePath + QStringLiteral("-shm");
    const auto removeIndex = qScopeGuard([index, had = QFileInfo::exists(index)] {
        if (!had) QFile::remove(index);
    });
    Connection source;
    try {
        source.OpenReadOnly(sourcePath);
    } catch (const UnfinishedChange&) {
        // The change a killed program left unfinished is undone by a connection that may write,
        // as any later opening would undo it; what was committed stays as it was.
        if (!Writable::Path(sourcePath) || !Writable::Path(QFileInfo(sourcePath).absolutePath())) throw;
        source.Open(sourcePath);
        source.OpenReadOnly(sourcePath);
    }
    CopyInto(source.Handle(), targetPath, modeOf);
}

}  // namespace DatabaseFile
