#include "TempFiles.h"
#include "RunFile.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace TempFiles {

QString For(const QString& path, const QString& kind) { return QStringLiteral("%1.%2.%3").arg(path, RunFile::Name(), kind); }

int RemoveLeftovers(const QString& folder)
{
    // An earlier version looks for a pid alone before the kind: the present names, whose run name
    // holds a '-', are never taken for its own.
    static const QRegularExpression name(
        QStringLiteral(R"(^.+\.(%1)\.(?:part|restoring|writing)(?:-journal)?$)").arg(RunFile::NamePattern()));
    int removed = 0;
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch() || RunFile::Of(match.captured(1)) != RunFile::State::Gone) continue;
        if (QFile::remove(dir.filePath(entry))) ++removed;
    }
    return removed;
}

}  // namespace TempFiles
