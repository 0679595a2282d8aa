#pragma once
#include <QString>

// Temporary files beside a file that is being written whole (a backup, a restore, any file the
// program saves): their names carry the name of the run that writes them (RunFile), so that a file
// left by an interrupted run is told from one in use.
namespace TempFiles {
// "<path>.<run name>.<kind>", e.g. "tarvik.mdb.4711-00c0ffee12345678.restoring"; the kinds are
// "part" (backups), "restoring" and "writing" (every other file). A run without a run file is
// named by its process id, as earlier versions named theirs ("tarvik.mdb.4711.restoring").
QString For(const QString& path, const QString& kind);
// Removes the temporary files in `folder` (and SQLite's journals of them) whose run has gone.
// Returns the number removed.
int RemoveLeftovers(const QString& folder);
// As RemoveLeftovers, for the temporary files of the one file `file` only: for a file that lives
// in a folder of other programs' files (the database a symbolic link points to).
int RemoveLeftoversOf(const QString& file);
}  // namespace TempFiles
