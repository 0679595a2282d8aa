#pragma once
#include <QSet>
#include <QString>

// The mark of a running copy of the program: a file of its own in the program's "Config" folder,
// held under a lock (flock) for as long as the run lasts and never rewritten or renamed. The files
// a run leaves about for a while (a card's record, a half-written file) carry the run's name;
// another copy counts them as left by a run that has gone only when it can take that run's lock.
// Only the system holds such a lock, and it lets go when the process ends however it ends, also
// when programs the run started live on: they never inherit the file (it is opened close-on-exec).
namespace RunFile {

// Makes and locks this run's file in `folder`. A run already started in another folder (tests
// open several program folders in one process) gives up its file first. Where the file cannot be
// made (a read-only folder), the run is named by its process id, as earlier versions named theirs.
void Start(const QString& folder);
// Gives up the run file: removes it, then lets go of the lock. Also done when the program ends.
void Stop();
// This run's name: "<process id>-<16 hexadecimal digits>", or "<process id>" without a run file.
QString Name();

// A regular expression part that matches a run name of either form.
QString NamePattern();

enum class State { Running, Gone, Unknown };
// The run named `name`. A name with a random part is running while its run file's lock is held;
// it has gone when the lock can be taken, or when no run file has that name. A name of a process
// id alone (left by an earlier version, which holds no run file) is running while that process
// exists and is not this one. Unknown where the lock cannot be tested: keep what the run left.
State Of(const QString& name);

// Removes the run files of runs that have gone and that no name in `named` names; returns the
// number removed.
int RemoveGone(const QSet<QString>& named);

}  // namespace RunFile
