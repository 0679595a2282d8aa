#pragma once
#include <QString>
#include <QStringList>

class Connection;

namespace DatabaseFile {
// Creates a new database file from SQL script files run in order. Refuses to touch an existing
// file. Used by the build to make the database the program arrives with, and by test fixtures.
void Create(const QString& path, const QStringList& scriptFiles);  // throws DbError
// Runs a script of several statements in one transaction (schema and seed files only).
void RunScript(Connection& connection, const QString& script);
// Whether the file's header marks it for write-ahead logging (its changes may lie in a "-wal"
// file beside it). False for a file that cannot be read.
bool InWalMode(const QString& path);
// Copies the open database into a new, whole file with SQLite's online backup.
void Backup(Connection& connection, const QString& targetPath);  // throws DbError
}
