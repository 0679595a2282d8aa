#pragma once
#include <QString>

// Temporary files beside a file that is being written whole (a backup, a restore, any file the
// program saves): their names carry the process id, so that a file left by an interrupted run is
// told from one in use.
namespace TempFiles {
// "<path>.<process id>.<kind>", e.g. "tarvik.mdb.4711.restoring"; the kinds are "part" (backups),
// "restoring" and "writing" (every other file).
QString For(const QString& path, const QString& kind);
// Removes the temporary files in `folder` (and SQLite's journals of them) whose process is no
// running instance of this program. Returns the number removed.
int RemoveLeftovers(const QString& folder);
// True while the process is this program (its executable is ours), or when that cannot be told.
bool OwnedByRunningProgram(qint64 pid);
}  // namespace TempFiles
