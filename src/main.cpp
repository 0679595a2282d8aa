/*
 * Starts the program. The shared global objects are built first, then the application, its locale,
 * fonts and edit rules, and any startup script. Next the database is connected and the login
 * shown; the main window and the event loop come last. The exit code is 2 when the startup script
 * cannot be installed, 1 when there is no connection or the login fails, and 0 when the login is
 * refused.
 */
#include "AppDialogs.h"
#include "core/uCommon.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "core/uHashTable.h"
#include "core/uIniOptions.h"
#include "core/uLogin.h"
#include "core/uStartupScript.h"
#include "depreciation/uCacleJTZJ.h"
#include "platform/ui/ChineseLocale.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WindowRules.h"
#include "platform/widgets/OneLineEdits.h"
#include "register/uMainForm.h"
#include <QTimer>
#include <memory>

namespace {

struct GlobalObjects {
    GlobalObjects()
    {
        CreateIniOptions();
        CreateGetOldOptions();
        HashTable = new THashTable(256);
    }
    ~GlobalObjects()
    {
        delete HashTable;
        HashTable = nullptr;
        FreeGetOldOptions();
        LoginInfo = {};
        CompanyInfoRec = {};
        ActiveRefreshList = nullptr;
        FreeIniOptions();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // Declared before the application object, so the globals exist before it is built and are
    // freed only after it is destroyed, as locals die in reverse order.
    GlobalObjects globals;
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("沐衡固定资产管理软件(单机版)"));
    QApplication::setQuitOnLastWindowClosed(false);
    ChineseLocale::Install(app);
    Fonts::Install();
    OneLineEdits oneLineEdits;
    const WindowRules windowRules(app);
    if (!StartupScript::InstallFromEnvironment()) return 2;

    auto dm = std::make_unique<TDM>();
    DM = dm.get();
    DM->DataModuleCreate();
    // Connect has already told the user why; without a database nothing else can work.
    if (!DM->AdoConn.Connected()) return 1;

    bool accepted = false;
    // The login cannot even list the operators: the error was shown, the program cannot go on.
    if (!Guarded([&] { accepted = ShowLogin(0); })) return 1;
    if (!accepted) return 0;

    auto mainForm = std::make_unique<TMainForm>();
    MainForm = mainForm.get();
    RegisterDialogs(*mainForm);
    mainForm->showMaximized();
    if (StartupScript::Active()) QTimer::singleShot(0, [] { StartupScript::MainWindowShown(); });
    const int code = app.exec();
    // The main form is destroyed while DM still points at the live data module; DM is cleared
    // before dm frees that module on return.
    MainForm = nullptr;
    mainForm.reset();
    DM = nullptr;
    return code;
}
