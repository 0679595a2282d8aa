/*
 * Deletes a folder tree after refusing paths that are empty, relative, the root, a symbolic link,
 * not a folder, or that hold the program folder. Contents are removed depth first, and what cannot
 * be removed is skipped.
 */
#include "SafeDelete.h"
#include "AppFolder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void RemoveContents(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        // isDir follows links, so a link to a folder is caught by isSymLink first and removed as a
        // link, never descended into.
        if (e.isSymLink() || !e.isDir()) {
            // Removing an entry needs write permission on its folder only. Permissions are never
            // changed: through a link they would belong to a file outside the folder.
            QFile::remove(e.absoluteFilePath());
        } else {
            RemoveContents(e.absoluteFilePath());
            QDir().rmdir(e.absoluteFilePath());
        }
    }
}

bool Contains(const QString& outer, const QString& inner)
{
    const QString o = outer.endsWith(u'/') ? outer : outer + u'/';
    // The added slash stops "/a/bc" from counting as inside "/a/b".
    return inner == outer || inner.startsWith(o);
}

}  // namespace

namespace SafeDelete {

Result RemoveFolder(const QString& folder)
{
    if (folder.trimmed().isEmpty()) return Result::Refused;
    QString path = folder;
    path.replace(u'\\', u'/');
    if (QDir::isRelativePath(path)) return Result::Refused;
    path = QDir::cleanPath(path);
    if (path == u"/") return Result::Refused;
    const QFileInfo info(path);
    if (info.isSymLink()) return Result::Refused;
    if (!info.exists()) return Result::NotFound;
    if (!info.isDir()) return Result::Refused;
    const QString app = QDir::cleanPath(QFileInfo(AppFolder::Path()).canonicalFilePath());
    const QString target = info.canonicalFilePath();
    // Both paths are canonical, so a folder that reaches the program folder through links is still
    // refused.
    if (target.isEmpty() || target == u"/" || Contains(target, app)) return Result::Refused;
    RemoveContents(path);
    QDir().rmdir(path);
    return Result::Deleted;
}

}  // namespace SafeDelete
