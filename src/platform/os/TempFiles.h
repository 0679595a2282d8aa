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
// As RemoveLeftovers, for the temporary files of the one file `file` only: for a file that lives
// in a folder of other programs' files (the database a symbolic link points to).
int RemoveLeftoversOf(const QString& file);
// True while the process is this program (its executable is ours), or when that cannot be told.
bool OwnedByRunningProgram(qint64 pid);
}  // namespace TempFiles
