#pragma once
#include <QString>

class Connection;

// Whole copies of the database in "BakDB" made before an upgrade, a restore or an initialisation
// changes or deletes data, so that there is always a way back.
namespace SafetyCopy {
// "yyyymmddhhnnss" of now: the time that names the copies of one operation.
QString Stamp();
// "<folder>/<stem>", with "-1", "-2" ... added before `suffix` when the name is taken; the folder is
// made when missing.
QString FreePathIn(const QString& folder, const QString& stem, const QString& suffix);
// The same in the program's "BakDB".
QString FreePath(const QString& stem, const QString& suffix);
// Copies the open database to "<folder>/<stem>.bak" (a free name) and returns the path; throws on failure.
QString MakeIn(Connection& connection, const QString& folder, const QString& stem);
// Copies the open database to "BakDB/<prefix>-<stamp>.bak" and returns the path; throws on failure.
QString Make(Connection& connection, const QString& prefix, const QString& stamp);
}  // namespace SafetyCopy
