/*
 * Gives the program folder with a trailing "/": the override set through SetOverride when there is
 * one, otherwise the executable's folder.
 */
#include "AppFolder.h"
#include <QCoreApplication>
#include <QDir>

namespace {
QString& Override()
{
    static QString folder;
    return folder;
}
QString WithSlash(QString folder)
{
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}
}  // namespace

namespace AppFolder {
QString Path()
{
    // The override is stored cleaned, so "/tmp/x/" is kept as "/tmp/x" and gets its slash back
    // here.
    if (!Override().isEmpty()) return WithSlash(Override());
    return WithSlash(QCoreApplication::applicationDirPath());
}
void SetOverride(const QString& folder) { Override() = folder.isEmpty() ? QString() : QDir::cleanPath(folder); }
}  // namespace AppFolder
