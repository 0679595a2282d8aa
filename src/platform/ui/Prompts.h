#pragma once
#include <QString>
#include <QStringList>

// Every message box, question, input box and file or folder chooser of the program goes through
// the current Prompts, so that tests can script the user's answers.
class Prompts {
public:
    enum Icon { Information, Question, Error, Warning };
    enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };

    virtual ~Prompts() = default;
    // Returns the button that closed the box; Esc or the close box answer Cancel (or No without Cancel).
    virtual Button Message(const QString& caption, const QString& text, Icon icon, int buttons) = 0;
    // False when cancelled; value holds the proposal on entry and the answer on exit.
    virtual bool InputText(const QString& caption, const QString& prompt, QString& value) = 0;
    // File choosers. A filter is a list of file types separated by ";;", each written as Qt
    // writes them, "Text (*.a *.b)", and shown so; a type written "Text|*.a *.b" shows its text
    // alone and matches the patterns after the bar. Letter case never counts in matching.
    // Empty when cancelled.
    virtual QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QStringList OpenFileNames(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString SaveFileName(const QString& caption, const QString& fileName, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    virtual QString ExistingFolder(const QString& caption, const QString& folder) = 0;
};

// The Prompts in use; the Qt dialogs unless a test installed its own. While a statement steps
// (StepWatch::LookingIn) none opens a window: a message is shown when the step has ended, a
// question gets the answer of Esc, input and choosers are cancelled.
Prompts& CurrentPrompts();
// Installs prompts (not owned); nullptr restores the Qt dialogs.
void SetPrompts(Prompts* prompts);
