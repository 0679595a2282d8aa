#pragma once
#include <QString>

// A start without anyone at the screen, for start-up tests and measurements. It is active only
// when the environment variable FIXEDASSET_SCRIPT names a file of "key=value" lines:
//   folder=/path/of/a/program/folder   optional; the executable's folder otherwise
//   operator=01                        the operator's code; without it the login is cancelled
//   password=admin                     typed into the login dialog and checked there as usual
// While it is active every message box and chooser goes to standard error as one line
// ("[caption] text") and is answered as Esc would answer it; the login and lock dialogs are filled
// from the file and their login button pressed once (a refused password then ends the dialog as
// 取消 would); once the main window has been shown the program writes "main window shown" to
// standard output and ends with exit code 0. A file that cannot be read ends the start with exit
// code 2.
class StartupScript {
public:
    static QString VariableName() { return QStringLiteral("FIXEDASSET_SCRIPT"); }

    // Reads the file named by the variable and installs the standard-error prompts. Returns false
    // (after writing the reason to standard error) when the variable is set but the file unreadable.
    static bool InstallFromEnvironment();
    // The installed script, or nullptr in a normal start.
    static const StartupScript* Active();
    // Ends the scripted run once the main window is up.
    static void MainWindowShown();

    QString Folder;
    QString Operator;
    QString Password;
    bool HasOperator = false;

private:
    static StartupScript Parse(const QByteArray& text);
};
