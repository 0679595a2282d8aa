/*
 * Names and makes the whole-database copies kept in the program folder's BakDB: one time stamp for
 * all copies of an operation, and a path that never reuses a name already taken. FreePath creates
 * the folder before choosing the path, so Make and any caller that copies by other means can write
 * there at once.
 */
#include "uSafetyCopy.h"
#include "core/uDM.h"
#include "platform/db/DatabaseFile.h"
#include "platform/ui/Formats.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace SafetyCopy {

QString Stamp() { return Formats::DateTime(QDateTime::currentDateTime(), QStringLiteral("yyyymmddhhnnss")); }

QString FreePath(const QString& stem, const QString& suffix)
{
    const QString folder = DM->AppPath + QStringLiteral("BakDB");
    if (!QDir().mkpath(folder)) throw std::runtime_error(QStringLiteral("无法创建文件夹“%1”").arg(folder).toStdString());
    const QString base = folder + u'/' + stem;
    QString path = base + suffix;
    // Counts up from 1 until a name is free: with "x.bak" and "x-1.bak" taken, the result is
    // "x-2.bak".
    for (int n = 1; QFileInfo::exists(path); ++n) path = base + QStringLiteral("-%1").arg(n) + suffix;
    return path;
}

QString Make(Connection& connection, const QString& prefix, const QString& stamp)
{
    const QString path = FreePath(prefix + u'-' + stamp, QStringLiteral(".bak"));
    DatabaseFile::Backup(connection, path);
    return path;
}

}  // namespace SafetyCopy
