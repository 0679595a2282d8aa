#pragma once
#include "DbError.h"
#include <QString>
#include <QStringList>

class Connection;

namespace DatabaseFile {
// A copy that could not be made: message() for the user as it stands, reason() without what was
// being done ("磁盘空间不足……"), for messages that say it their own way.
class CopyFailed : public DbError {
public:
    CopyFailed(const QString& message, const QString& reason) : DbError(message), reason_(reason) {}
    QString reason() const { return reason_; }

private:
    QString reason_;
};

// Creates a new database file from SQL script files run in order. Refuses to touch an existing
// file. Used by the build to make the database the program arrives with, and by test fixtures.
void Create(const QString& path, const QStringList& scriptFiles);  // throws DbError
// Runs a script of several statements in one transaction (schema and seed files only).
void RunScript(Connection& connection, const QString& script);
// Whether the file's header marks it for write-ahead logging (its changes may lie in a "-wal"
// file beside it). False for a file that cannot be read.
bool InWalMode(const QString& path);
// Copies the open database into a new, whole file with SQLite's online backup. A new file takes
// the database's permissions, one that replaces another keeps that one's.
void Backup(Connection& connection, const QString& targetPath);  // throws CopyFailed
// Copies the database file at `sourcePath`, opened read-only, the same way; a new file takes the
// permissions of the file at `modeOf`. A change that a killed program left unfinished in it is
// undone first where the file and its folder may be written, else UnfinishedChange is thrown.
// Throws DbError when the source cannot be opened as a database, CopyFailed when the copy cannot
// be made.
void CopyFile(const QString& sourcePath, const QString& targetPath, const QString& modeOf);
}
