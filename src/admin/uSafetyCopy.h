#pragma once
#include <QString>

class Connection;

// Whole copies of the database in "BakDB" made before a restore or an initialisation replaces or
// deletes data, so that there is always a way back.
namespace SafetyCopy {
// "yyyymmddhhnnss" of now: the time that names the copies of one operation.
QString Stamp();
// "<program folder>/BakDB/<stem>", with "-1", "-2" ... added before `suffix` when the name is taken.
QString FreePath(const QString& stem, const QString& suffix);
// Copies the open database to "BakDB/<prefix>-<stamp>.bak" and returns the path; throws on failure.
QString Make(Connection& connection, const QString& prefix, const QString& stamp);
}  // namespace SafetyCopy
