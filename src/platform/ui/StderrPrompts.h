#pragma once
#include "Prompts.h"

// Prompts for a run without a screen: every box and chooser is written as one line to standard
// error ("[caption] text", a line break in the text written as \n) and answered as Esc would
// answer it; input boxes and choosers are cancelled.
class StderrPrompts : public Prompts {
public:
    Button Message(const QString& caption, const QString& text, Icon icon, int buttons) override;
    bool InputText(const QString& caption, const QString& prompt, QString& value) override;
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QStringList OpenFileNames(const QString& caption, const QString& folder, const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& fileName, const QString& filter,
                         const QString& defaultSuffix) override;
    QString ExistingFolder(const QString& caption, const QString& folder) override;
};
