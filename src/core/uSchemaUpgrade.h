#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Connection;

// One numbered change of the tables, bringing a database file made by an earlier version of the
// program up to date. `apply` runs inside the step's transaction; what it appends to `notices` is
// told to the user once the upgrade is done.
struct SchemaStep {
    int version;  // the file's PRAGMA user_version once the step is done
    std::function<void(Connection&, QStringList& notices)> apply;
};

namespace SchemaUpgrade {

// The steps of this version of the program, in ascending order. db/schema.sql sets user_version to
// the last one's version, so a new database needs none of them.
const std::vector<SchemaStep>& Steps();
int CurrentVersion();
int FileVersion(Connection& connection);

// Puts back the program's views where the file holds them otherwise (SchemaCheck::AlteredViews),
// with a notice, then runs every step above the file's version, each in its own transaction
// together with the new user_version and what the step has to tell (kept in the file until
// ForgetNotices). Before the first change a whole copy of the file goes into `backupFolder`; its
// path is returned in `safetyCopy`. An empty `backupFolder` makes no copy (for a file that is
// itself a copy). Throws DbError when the copy or a step fails: the file then stays at the last
// step that was done.
QStringList Run(Connection& connection, const QString& backupFolder, QString* safetyCopy = nullptr);
QStringList Run(Connection& connection, const QString& backupFolder, const std::vector<SchemaStep>& steps,
                QString* safetyCopy = nullptr);

// What the steps done on the file had to tell and the user has not yet been told, in order: also
// what a run that ended before telling it left behind.
QStringList PendingNotices(Connection& connection);
// Once told, the notices go.
void ForgetNotices(Connection& connection);

}  // namespace SchemaUpgrade
