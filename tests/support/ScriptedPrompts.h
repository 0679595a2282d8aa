#pragma once
#include "platform/ui/Prompts.h"
#include <QList>
#include <QVariant>
#include <deque>

// Prompts for tests: records every message and answers from a queue. Messages without a queued
// answer are closed with their first button (OK or Yes); choosers without one are cancelled.
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString caption;
        QString text;
        Icon icon;
        int buttons;
    };

    // A file or folder chooser as it was opened.
    struct Chooser {
        QString caption;
        QString start;  // the folder or file name it opened on
        QString filter;
        QString defaultSuffix;
    };

    ScriptedPrompts() { SetPrompts(this); }
    ~ScriptedPrompts() override { SetPrompts(nullptr); }

    QList<Shown> messages;
    QList<Chooser> choosers;
    std::deque<Button> answers;     // for Message
    std::deque<QVariant> choices;   // strings for InputText/file choosers, QStringList for several files

    QStringList Texts() const;
    QString LastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void Reset() { messages.clear(); choosers.clear(); answers.clear(); choices.clear(); }

    Button Message(const QString& caption, const QString& text, Icon icon, int buttons) override;
    bool InputText(const QString& caption, const QString& prompt, QString& value) override;
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QStringList OpenFileNames(const QString& caption, const QString& folder, const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& fileName, const QString& filter, const QString& defaultSuffix) override;
    QString ExistingFolder(const QString& caption, const QString& folder) override;

private:
    QVariant NextChoice();
};
