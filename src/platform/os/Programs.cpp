/*
 * Maps a Windows tool name, in any letter case, to a list of desktop programs. It starts the first
 * one found on the search path, detached from this process.
 */
#include "Programs.h"
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
QStringList Candidates(const QString& windowsName)
{
    const QString name = windowsName.toLower();
    if (name == u"calc.exe")
        return {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"};
    if (name == u"notepad.exe") return {"gedit", "gnome-text-editor", "kate", "kwrite", "mousepad", "pluma", "xed", "leafpad", "xedit"};
    if (name == u"cale.exe") return {"gnome-calendar", "korganizer", "orage", "evolution"};
    // Any other name gives no candidates, so StartTool returns false.
    return {};
}
}  // namespace

namespace Programs {

bool StartTool(const QString& windowsName)
{
    for (const QString& program : Candidates(windowsName)) {
        const QString path = QStandardPaths::findExecutable(program);
        // A program that is found but fails to start does not end the search; the next candidate
        // is tried.
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return true;
    }
    return false;
}

bool OpenWebAddress(const QString& address) { return QDesktopServices::openUrl(QUrl(address)); }

}  // namespace Programs
