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

int RemoveLeftovers(const QString& folder)
{
    static const QRegularExpression name(QStringLiteral(R"(^.+\.(\d+)\.(%1)(-journal)?$)").arg(Kinds.join(u'|')));
    int removed = 0;
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch() || OwnedByRunningProgram(match.captured(1).toLongLong())) continue;
        if (QFile::remove(dir.filePath(entry))) ++removed;
    }
    return removed;
}

}  // namespace TempFiles
