/*
 * Non-interactive prompts: each prompt's caption and text are written as one line to stderr, and
 * every question is answered as if cancelled.
 */
#include "StderrPrompts.h"
#include <cstdio>

namespace {
void WriteLine(const QString& caption, const QString& text)
{
    QString flat = text;
    // "\r\n" is replaced first so that it turns into one "\n" marker rather than two.
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(u'\n', QStringLiteral("\\n"));
    const QByteArray line = (u'[' + caption + QStringLiteral("] ") + flat + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    // Flushed at once so the line appears even if the program stops right after.
    std::fflush(stderr);
}
}  // namespace

Prompts::Button StderrPrompts::Message(const QString& caption, const QString& text, Icon, int buttons)
{
    WriteLine(caption, text);
    // Gives the answer Esc would give: Cancel, else No, else Ok.
    return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
}

bool StderrPrompts::InputText(const QString& caption, const QString& prompt, QString&)
{
    WriteLine(caption, prompt);
    // The value is left as proposed; false reports a cancel.
    return false;
}

QString StderrPrompts::OpenFileName(const QString& caption, const QString&, const QString&)
{
    WriteLine(caption, QString());
    return {};
}

QStringList StderrPrompts::OpenFileNames(const QString& caption, const QString&, const QString&)
{
    WriteLine(caption, QString());
    return {};
}

QString StderrPrompts::SaveFileName(const QString& caption, const QString&, const QString&, const QString&)
{
    WriteLine(caption, QString());
    return {};
}

QString StderrPrompts::ExistingFolder(const QString& caption, const QString&)
{
    WriteLine(caption, QString());
    return {};
}
