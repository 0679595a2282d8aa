#include "TempFiles.h"
#include "RunFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace TempFiles {

QString For(const QString& path, const QString& kind) { return QStringLiteral("%1.%2.%3").arg(path, RunFile::Name(), kind); }

namespace {
// Removes the temporary files in `folder` whose names start with `names` (a pattern).
int RemoveIn(const QString& folder, const QString& names)
{
    // An earlier version looks for a pid alone before the kind: the present names, whose run name
    // holds a '-', are never taken for its own.
    const QRegularExpression name(
        QStringLiteral(R"(^%1\.(%2)\.(?:part|restoring|writing)(?:-journal)?$)").arg(names, RunFile::NamePattern()));
    int removed = 0;
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch() || RunFile::Of(match.captured(1)) != RunFile::State::Gone) continue;
        if (QFile::remove(dir.filePath(entry))) ++removed;
    }
    return removed;
}
}  // namespace

int RemoveLeftovers(const QString& folder) { return RemoveIn(folder, QStringLiteral(".+")); }

int RemoveLeftoversOf(const QString& file)
{
    const QFileInfo info(file);
    // Also what was staged for it in turn, e.g. "tarvik.mdb.<run>.restoring.<run>.part".
    return RemoveIn(info.absolutePath(), QRegularExpression::escape(info.fileName()) + QStringLiteral("(?:\\..+)?"));
}

}  // namespace TempFiles
