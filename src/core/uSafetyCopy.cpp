/*
 * Picks a free file name in a folder and copies the open database there through
 * DatabaseFile::Backup. FreePathIn makes the folder and probes names, MakeIn builds on it, and
 * FreePath and Make fix the folder to the program's BakDB.
 */
#include "uSafetyCopy.h"
#include "uDM.h"
#include "platform/db/DatabaseFile.h"
#include "platform/ui/Formats.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace SafetyCopy {

QString Stamp() { return Formats::DateTime(QDateTime::currentDateTime(), QStringLiteral("yyyymmddhhnnss")); }

QString FreePathIn(const QString& folder, const QString& stem, const QString& suffix)
{
    // mkpath also succeeds when the folder is already there, so only a folder that cannot be made
    // throws.
    if (!QDir().mkpath(folder)) throw std::runtime_error(QStringLiteral("无法创建文件夹“%1”").arg(folder).toStdString());
    const QString base = QDir(folder).filePath(stem);
    QString path = base + suffix;
    // The numbered names are tried only once the bare name is taken: with a.bak and a-1.bak
    // present, the result is a-2.bak.
    for (int n = 1; QFileInfo::exists(path); ++n) path = base + QStringLiteral("-%1").arg(n) + suffix;
    return path;
}

QString FreePath(const QString& stem, const QString& suffix) { return FreePathIn(DM->AppPath + QStringLiteral("BakDB"), stem, suffix); }

QString MakeIn(Connection& connection, const QString& folder, const QString& stem)
{
    const QString path = FreePathIn(folder, stem, QStringLiteral(".bak"));
    DatabaseFile::Backup(connection, path);
    return path;
}

QString Make(Connection& connection, const QString& prefix, const QString& stamp)
{
    return MakeIn(connection, DM->AppPath + QStringLiteral("BakDB"), prefix + u'-' + stamp);
}

}  // namespace SafetyCopy
