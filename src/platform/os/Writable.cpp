/*
 * Writable only when the owner's write bit is set and access(W_OK) also succeeds, so root still
 * sees read-only marks.
 */
#include "Writable.h"
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace Writable {
bool Path(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !(info.permissions() & QFile::WriteOwner)) return false;
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}
}  // namespace Writable
