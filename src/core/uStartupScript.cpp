/*
 * Reads the start-up script named by the environment variable into one process-wide StartupScript,
 * and swaps in prompts that answer on standard error. InstallFromEnvironment has to run before
 * Active can return anything: it parses the file, sets the folder override and installs the
 * prompts, which are kept in a function-local static.
 */
#include "uStartupScript.h"
#include "platform/os/AppFolder.h"
#include "platform/ui/StderrPrompts.h"
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <optional>

namespace {
std::optional<StartupScript>& Installed()
{
    static std::optional<StartupScript> script;
    return script;
}

StderrPrompts& Prompter()
{
    static StderrPrompts prompts;
    return prompts;
}
}  // namespace

StartupScript StartupScript::Parse(const QByteArray& text)
{
    StartupScript script;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        // Blank lines, lines starting with # and lines without = are skipped; a later line with
        // the same key overwrites an earlier one.
        if (line.isEmpty() || line.startsWith(u'#') || eq < 0) continue;
        // Keys ignore case and surrounding spaces, so " Folder =x" sets Folder.
        const QString key = line.left(eq).trimmed().toLower();
        // The value is kept raw: folder and operator trim it, but the password keeps its spaces,
        // so "password= a " gives " a ".
        const QString value = line.mid(eq + 1);
        if (key == u"folder") script.Folder = value.trimmed();
        else if (key == u"operator") {
            script.Operator = value.trimmed();
            script.HasOperator = true;
        } else if (key == u"password") script.Password = value;
    }
    return script;
}

bool StartupScript::InstallFromEnvironment()
{
    const QString path = qEnvironmentVariable(VariableName().toUtf8().constData());
    if (path.isEmpty()) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s\n", QStringLiteral("无法读取启动脚本“%1”。").arg(path).toUtf8().constData());
        return false;
    }
    Installed() = Parse(file.readAll());
    // An empty or absent folder key leaves the folder override unset.
    if (!Installed()->Folder.isEmpty()) AppFolder::SetOverride(Installed()->Folder);
    SetPrompts(&Prompter());
    return true;
}

const StartupScript* StartupScript::Active() { return Installed() ? &*Installed() : nullptr; }

void StartupScript::MainWindowShown()
{
    std::fputs("main window shown\n", stdout);
    std::fflush(stdout);
    QCoreApplication::exit(0);
}
