/*
 * Implements Prompts for tests by recording each call and answering from queues. Message takes
 * from answers, while InputText and the choosers take from choices through NextChoice, so a test
 * queues values in the order the code will ask.
 */
#include "ScriptedPrompts.h"

QStringList ScriptedPrompts::Texts() const
{
    QStringList texts;
    for (const auto& m : messages) texts << m.text;
    return texts;
}

Prompts::Button ScriptedPrompts::Message(const QString& caption, const QString& text, Icon icon, int buttons)
{
    messages.append({caption, text, icon, buttons});
    // A queued answer is returned even when it is not among the offered buttons.
    if (!answers.empty()) {
        const Button b = answers.front();
        answers.pop_front();
        return b;
    }
    // Without a queued answer, the first offered button in the order Ok, Yes, No, Cancel wins:
    // Yes|No gives Yes, and no match gives Ok.
    for (Button b : {Ok, Yes, No, Cancel})
        if (buttons & b) return b;
    return Ok;
}

QVariant ScriptedPrompts::NextChoice()
{
    // An empty queue gives a null QVariant, which the choosers turn into an empty string or list.
    if (choices.empty()) return {};
    QVariant v = choices.front();
    choices.pop_front();
    return v;
}

bool ScriptedPrompts::InputText(const QString&, const QString&, QString& value)
{
    const QVariant v = NextChoice();
    // A null choice counts as cancelled, and value is left unchanged.
    if (v.isNull()) return false;
    value = v.toString();
    return true;
}

QString ScriptedPrompts::OpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    choosers.append({caption, folder, filter, QString()});
    return NextChoice().toString();
}

QStringList ScriptedPrompts::OpenFileNames(const QString& caption, const QString& folder, const QString& filter)
{
    choosers.append({caption, folder, filter, QString()});
    return NextChoice().toStringList();
}

QString ScriptedPrompts::SaveFileName(const QString& caption, const QString& fileName, const QString& filter, const QString& defaultSuffix)
{
    // The proposed file name is recorded as the chooser's start.
    choosers.append({caption, fileName, filter, defaultSuffix});
    return NextChoice().toString();
}

QString ScriptedPrompts::ExistingFolder(const QString& caption, const QString& folder)
{
    choosers.append({caption, folder, QString(), QString()});
    return NextChoice().toString();
}
