/*
 * Converts between stored paths with "\" separators and paths on this disk, and checks single
 * names. Resolve walks a path one component at a time and corrects letter case against what
 * exists.
 */
#include "PathHelper.h"
#include <QDir>
#include <QFileInfo>

namespace PathHelper {

QString Resolve(const QString& baseFolder, const QString& storedPath)
{
    QString path = storedPath;
    path.replace(u'\\', u'/');
    const bool absolute = path.startsWith(u'/');
    QString current = absolute ? QStringLiteral("/") : QDir::cleanPath(baseFolder);
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString next = current.endsWith(u'/') ? current + part : current + u'/' + part;
        // Only a component missing as written is looked up without regard to case. The first match
        // in the listing wins; with none the name stays as given, so the result may not exist.
        if (!QFileInfo::exists(next) && part != u"." && part != u"..") {
            const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    next = current.endsWith(u'/') ? current + e : current + u'/' + e;
                    break;
                }
        }
        current = next;
    }
    return QDir::cleanPath(current);
}

QString ToStored(const QString& baseFolder, const QString& path)
{
    // A file below the base gives "Images/00001/a.jpg" here, stored as "Images\00001\a.jpg".
    QString rel = QDir(baseFolder).relativeFilePath(path);
    rel.replace(u'/', u'\\');
    return rel;
}

bool IsPlainName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

}  // namespace PathHelper
