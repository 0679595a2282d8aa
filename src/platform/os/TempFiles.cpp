#include "TempFiles.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace TempFiles {

namespace {
const QStringList Kinds = {QStringLiteral("part"), QStringLiteral("restoring"), QStringLiteral("writing")};

QString Executable(qint64 pid) { return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)); }
}  // namespace

QString For(const QString& path, const QString& kind)
{
    return QStringLiteral("%1.%2.%3").arg(path).arg(QCoreApplication::applicationPid()).arg(kind);
}

bool OwnedByRunningProgram(qint64 pid)
{
    if (pid == QCoreApplication::applicationPid()) return true;
    if (!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))) return false;
    const QString exe = Executable(pid);
    // Another user's process hides its executable: keep its files rather than guess.
    return exe.isEmpty() || exe == Executable(QCoreApplication::applicationPid());
}

namespace {
// Removes the temporary files in `folder` whose names start with `names` (a pattern).
int RemoveIn(const QString& folder, const QString& names)
{
    const QRegularExpression name(QStringLiteral(R"(^%1\.(\d+)\.(%2)(-journal)?$)").arg(names, Kinds.join(u'|')));
    int removed = 0;
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch() || OwnedByRunningProgram(match.captured(1).toLongLong())) continue;
        if (QFile::remove(dir.filePath(entry))) ++removed;
    }
    return removed;
}
}  // namespace

int RemoveLeftovers(const QString& folder) { return RemoveIn(folder, QStringLiteral(".+")); }

int RemoveLeftoversOf(const QString& file)
{
    const QFileInfo info(file);
    // Also what was staged for it in turn, e.g. "tarvik.mdb.<pid>.restoring.<pid>.part".
    return RemoveIn(info.absolutePath(), QRegularExpression::escape(info.fileName()) + QStringLiteral("(?:\\..+)?"));
}

}  // namespace TempFiles
