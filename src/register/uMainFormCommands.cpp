// The main window's commands: the checks on the current asset, deleting assets with their
// pictures, the Excel export, the tool programs, the lock and the exit with its backup.
#include "uMainForm.h"
#include "core/uExportWait.h"
#include "uMainMenus.h"
#include "basicdata/uAssetType.h"
#include "basicdata/uCompanyInfo.h"
#include "basicdata/uDepInfo.h"
#include "basicdata/uDictory.h"
#include "basicdata/uEmployee.h"
#include "register/uImportAsset.h"
#include "core/uDM.h"
#include "core/uLogin.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/SqlText.h"
#include "platform/os/PathHelper.h"
#include "platform/os/Programs.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompts.h"
#include "platform/widgets/DataGrid.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

using Handler = void (TMainForm::*)();
// When an item is enabled: at once; once the program has registered the dialog of another part
// that its handler opens; or (a toolbar button) together with the menu item it clicks.
enum class Enabled { Always, WhenRegistered, WithItem };
struct Command {
    const char* item;
    Handler handler;
    Enabled enabled = Enabled::Always;
};

// Each item of the menus and the toolbar with its handler (the report items: BindReportCommands).
const Command Commands[] = {
    {"dxbbCompany", &TMainForm::dxbbCompanyClick},
    {"dxbbBakDb", &TMainForm::dxbbBakDbClick, Enabled::WhenRegistered},
    {"dxBarButton2", &TMainForm::dxBarButton2Click, Enabled::WhenRegistered},
    {"dxbbDicData", &TMainForm::dxbbDicDataClick},
    {"dxbbZCType", &TMainForm::dxbbZCTypeClick},
    {"dxbbDepAndPerson", &TMainForm::dxbbDepAndPersonClick},
    {"dxbbEmpolyee", &TMainForm::dxbbEmpolyeeClick},
    {"dxbbZheJiuMng", &TMainForm::dxbbZheJiuMngClick, Enabled::WhenRegistered},
    {"dxbbNewZC", &TMainForm::dxbbNewZCClick, Enabled::WhenRegistered},
    {"dxbbCopyZC", &TMainForm::dxbbCopyZCClick, Enabled::WhenRegistered},
    {"dxbbModifyZC", &TMainForm::dxbbModifyZCClick, Enabled::WhenRegistered},
    {"dxbbPLModify", &TMainForm::dxbbPLModifyClick, Enabled::WhenRegistered},
    {"dxbbDeleteZC", &TMainForm::dxbbDeleteZCClick},
    {"dxbbPLDelete", &TMainForm::dxbbPLDeleteClick},
    {"dxbbZCClear", &TMainForm::dxbbZCClearClick, Enabled::WhenRegistered},
    {"dxbbJieCHu", &TMainForm::dxbbJieCHuClick, Enabled::WhenRegistered},
    {"dxbbGuiHuan", &TMainForm::dxbbGuiHuanClick, Enabled::WhenRegistered},
    {"dxbbDiaoBo", &TMainForm::dxbbDiaoBoClick, Enabled::WhenRegistered},
    {"dxbbWeiXiu", &TMainForm::dxbbWeiXiuClick, Enabled::WhenRegistered},
    {"dxbbImportExcel", &TMainForm::dxbbImportExcelClick},
    {"dxbbExport", &TMainForm::dxbbExportClick},
    {"btnSearchMng", &TMainForm::btnSearchMngClick, Enabled::WhenRegistered},
    {"btnReportDesgin", &TMainForm::btnReportDesginClick, Enabled::WhenRegistered},
    {"dxbbCacle", &TMainForm::dxbbCacleClick},
    {"dxbbNotePad", &TMainForm::dxbbNotePadClick},
    {"dxbbYear", &TMainForm::dxbbYearClick},
    {"dxbbOnLineAsk", &TMainForm::dxbbOnLineAskClick, Enabled::WhenRegistered},
    {"dxbbAccessWeb", &TMainForm::dxbbAccessWebClick},
    {"dxbbAbout", &TMainForm::dxbbAboutClick, Enabled::WhenRegistered},
    {"dxBarLargeButton1", &TMainForm::dxBarLargeButton1Click, Enabled::WithItem},
    {"dxBarLargeButton2", &TMainForm::dxBarLargeButton2Click, Enabled::WithItem},
    {"dxBarLargeButton3", &TMainForm::dxBarLargeButton3Click, Enabled::WithItem},
    {"dxBarLargeButton4", &TMainForm::dxBarLargeButton4Click, Enabled::WithItem},
    {"dxBarLargeButton5", &TMainForm::dxBarLargeButton5Click, Enabled::WithItem},
    {"dxBarLargeButton6", &TMainForm::dxBarLargeButton6Click, Enabled::WithItem},
    {"dxBarLargeButton7", &TMainForm::dxBarLargeButton7Click, Enabled::WithItem},
    {"dxBarLargeButton8", &TMainForm::dxBarLargeButton8Click, Enabled::WithItem},
    {"btnOnLineAsk", &TMainForm::btnOnLineAskClick, Enabled::WithItem},
};

}  // namespace

// Creates the five system-settings actions, binds their handlers and links the menu items to them,
// then binds every row of Commands, the report items, the grid's double-click and its context
// menu. The actions must exist before Link, and every name passed to Link or Bind must already be
// a menu item, because TMainMenus::Item throws std::out_of_range for an unknown name.
void TMainForm::BindCommands()
{
    TMainMenus& m = *Menus;
    const QString category = QStringLiteral("系统设置");
    actCaoZuoYuan = ActionList1->AddAction(QStringLiteral("actCaoZuoYuan"), QStringLiteral("操作员管理"), 72, category);
    actModifyPassword = ActionList1->AddAction(QStringLiteral("actModifyPassword"), QStringLiteral("修改密码"), 93, category);
    actCloseSys = ActionList1->AddAction(QStringLiteral("actCloseSys"), QStringLiteral("退出系统"), -1, category);
    actSysInit = ActionList1->AddAction(QStringLiteral("actSysInit"), QStringLiteral("系统初始化"), -1, category);
    actLockSys = ActionList1->AddAction(QStringLiteral("actLockSys"), QStringLiteral("锁定系统"), -1, category);
    TActionList::Bind(actCloseSys, [this] { actCloseSysExecute(); });
    TActionList::Bind(actLockSys, [this] { actLockSysExecute(); });
    // These three open dialogs of other parts: bound now, enabled when registered.
    TActionList::Bind(actCaoZuoYuan, [this] { actCaoZuoYuanExecute(); });
    TActionList::Bind(actModifyPassword, [this] { actModifyPasswordExecute(); });
    TActionList::Bind(actSysInit, [this] { actSysInitExecute(); });
    // These stay disabled until RegisterDialog enables them. For example,
    // RegisterDialog("dxBarButton3", …) calls Menus->Command, which returns actModifyPassword
    // through the link made below, and the menu item follows it through FollowEnabled.
    for (QAction* action : {actCaoZuoYuan, actModifyPassword, actSysInit}) action->setEnabled(false);
    // Link makes the menu item copy the action's enabled state and trigger the action when it is
    // clicked.
    m.Link(QStringLiteral("dxBarButton1"), actCaoZuoYuan);
    m.Link(QStringLiteral("dxBarButton3"), actModifyPassword);
    m.Link(QStringLiteral("dxBarButton4"), actSysInit);
    m.Link(QStringLiteral("dxbbLockSys"), actLockSys);
    m.Link(QStringLiteral("dxBarButton5"), actCloseSys);
    // The toolbar's exit button triggers actCloseSys as well. It already follows dxBarButton5,
    // which is itself linked to the same action.
    m.Link(QStringLiteral("dxBarLargeButton10"), actCloseSys);

    // Rows marked Always are enabled here. WhenRegistered rows stay disabled until RegisterDialog
    // runs. WithItem rows keep the enabled state they copy from their menu item.
    for (const Command& c : Commands) {
        const Handler handler = c.handler;
        // The member pointer is captured by value and called on this each time the item triggers.
        m.Bind(QLatin1String(c.item), [this, handler] { (this->*handler)(); }, c.enabled == Enabled::Always);
    }
    BindReportCommands();

    // A double-click on a row runs tvMainDblClick.
    GuardedConnect(tvMain, &DataGrid::DoubleClicked, this, &TMainForm::tvMainDblClick);
    QMenu* popup = Menus->dxBarPopupMenu1;
    // The grid's context menu is the shared asset pop-up built by TMainMenus, shown at the
    // position the grid reports.
    connect(tvMain, &DataGrid::ContextMenuRequested, popup, [popup](const QPoint& pos) { popup->popup(pos); });
}

// Goes through ClickItem, so a double-click does nothing while the modify item is still disabled
// because its dialog has not been registered.
void TMainForm::tvMainDblClick() { ClickItem(QStringLiteral("dxbbModifyZC")); }

// Shared by the toolbar buttons and the double-click. Item throws for an unknown name, and a
// disabled item is skipped without a message, so these paths obey the same enabling as the menus.
void TMainForm::ClickItem(const QString& item)
{
    QAction* action = Menus->Item(item);
    if (action->isEnabled()) action->trigger();
}

bool TMainForm::RefuseEmptyList(const QString& message)
{
    // The grid's filter may hide every row: then no asset is under the cursor for the user.
    if (CurrentAssetID() != 0 && tvMain->FocusedRecordRow() >= 0) return false;
    // Returns true so the caller stops. Callers must check this result before reading
    // CurrentAssetID.
    ShowMsg(message, 0);
    return true;
}

// ---- dialogs of the other parts of the program, registered when the program starts

void TMainForm::RegisterDialog(const QString& item, std::function<void(int assetID)> show)
{
    // A second registration for the same item replaces the first.
    dialogs_[item] = std::move(show);
    // Command resolves a linked name to the form's own action, so enabling reaches both the action
    // and its menu item.
    Menus->Command(item)->setEnabled(true);
}

void TMainForm::OpenDialog(const QString& item, int assetID)
{
    // An unregistered item yields an empty std::function, so the call below is skipped and nothing
    // happens.
    const auto show = dialogs_.value(item);
    if (show) show(assetID);
}

void TMainForm::OpenDialogOnCurrent(const QString& item, const QString& emptyMessage)
{
    // The dialog receives the ID of the focused asset only after RefuseEmptyList has confirmed
    // there is one.
    if (RefuseEmptyList(emptyMessage)) return;
    OpenDialog(item, CurrentAssetID());
}

// ---- commands that open a dialog

void TMainForm::dxbbCompanyClick() { TCompanyInfo::ShowCompanyInfo(); }
void TMainForm::dxbbDicDataClick() { TDictory::ShowDictory(); }
void TMainForm::dxbbZCTypeClick() { TAssetType::ShowAssetTypes(); }
void TMainForm::dxbbDepAndPersonClick() { TDepInfo::ShowDepartments(); }
void TMainForm::dxbbEmpolyeeClick() { TEmployee::ShowEmployees(); }
void TMainForm::dxbbImportExcelClick() { TImportAsset::ShowImportAsset(); }
// Commands that do not act on one asset pass 0 as the asset ID.
void TMainForm::dxbbBakDbClick() { OpenDialog(QStringLiteral("dxbbBakDb"), 0); }
void TMainForm::dxBarButton2Click() { OpenDialog(QStringLiteral("dxBarButton2"), 0); }
void TMainForm::actCaoZuoYuanExecute() { OpenDialog(QStringLiteral("dxBarButton1"), 0); }
void TMainForm::actModifyPasswordExecute() { OpenDialog(QStringLiteral("dxBarButton3"), 0); }
void TMainForm::actSysInitExecute() { OpenDialog(QStringLiteral("dxBarButton4"), 0); }
void TMainForm::dxbbZheJiuMngClick() { OpenDialog(QStringLiteral("dxbbZheJiuMng"), 0); }
void TMainForm::dxbbNewZCClick() { OpenDialog(QStringLiteral("dxbbNewZC"), 0); }
void TMainForm::dxbbGuiHuanClick() { OpenDialog(QStringLiteral("dxbbGuiHuan"), 0); }
void TMainForm::btnSearchMngClick() { OpenDialog(QStringLiteral("btnSearchMng"), 0); }
void TMainForm::btnReportDesginClick() { OpenDialog(QStringLiteral("btnReportDesgin"), 0); }
void TMainForm::dxbbOnLineAskClick() { OpenDialog(QStringLiteral("dxbbOnLineAsk"), 0); }
void TMainForm::dxbbAboutClick() { OpenDialog(QStringLiteral("dxbbAbout"), 0); }

// ---- the toolbar's buttons click their menu items

void TMainForm::dxBarLargeButton1Click() { ClickItem(QStringLiteral("dxbbZCType")); }
void TMainForm::dxBarLargeButton2Click() { ClickItem(QStringLiteral("dxbbNewZC")); }
void TMainForm::dxBarLargeButton3Click() { ClickItem(QStringLiteral("dxbbModifyZC")); }
void TMainForm::dxBarLargeButton4Click() { ClickItem(QStringLiteral("dxbbDeleteZC")); }
void TMainForm::dxBarLargeButton5Click() { ClickItem(QStringLiteral("dxbbZheJiuMng")); }
void TMainForm::dxBarLargeButton6Click() { ClickItem(QStringLiteral("dxbbZCClear")); }
void TMainForm::dxBarLargeButton7Click() { ClickItem(QStringLiteral("dxbbJieCHu")); }
void TMainForm::dxBarLargeButton8Click() { ClickItem(QStringLiteral("dxbbGuiHuan")); }
void TMainForm::btnOnLineAskClick() { ClickItem(QStringLiteral("dxbbOnLineAsk")); }

// ---- commands on the current asset

void TMainForm::dxbbCopyZCClick() { OpenDialogOnCurrent(QStringLiteral("dxbbCopyZC"), QStringLiteral("没有要复制的资产！")); }
void TMainForm::dxbbModifyZCClick() { OpenDialogOnCurrent(QStringLiteral("dxbbModifyZC"), QStringLiteral("没有要修改的资产！")); }
void TMainForm::dxbbZCClearClick() { OpenDialogOnCurrent(QStringLiteral("dxbbZCClear"), QStringLiteral("没有要清理的资产记录！")); }
void TMainForm::dxbbJieCHuClick() { OpenDialogOnCurrent(QStringLiteral("dxbbJieCHu"), QStringLiteral("没有要借出的资产记录！")); }
void TMainForm::dxbbDiaoBoClick() { OpenDialogOnCurrent(QStringLiteral("dxbbDiaoBo"), QStringLiteral("请选择要转移的资产")); }
void TMainForm::dxbbWeiXiuClick() { OpenDialogOnCurrent(QStringLiteral("dxbbWeiXiu"), QStringLiteral("没有要维修的资产记录！")); }

// Checks that there is a current asset and that at least one selected asset ID exists. The
// collected IDs are only tested here; the dialog itself still receives 0.
void TMainForm::dxbbPLModifyClick()
{
    const QString message = QStringLiteral("没有要修改的资产记录!");
    if (RefuseEmptyList(message)) return;
    QStringList ids;
    GetSelectedAssetIDs(ids);
    if (ids.isEmpty()) {
        ShowMsg(message, 0);
        return;
    }
    OpenDialog(QStringLiteral("dxbbPLModify"), 0);
}

// ---- deleting

void TMainForm::dxbbDeleteZCClick()
{
    // Builds three statements that delete the asset row, its picture rows and its sub-asset rows.
    // It then hands them, with the picture folders read on the way, to CommitDelete.
    if (RefuseEmptyList(QStringLiteral("没有要删除的资产记录!"))) return;
    // The ID is numeric and is concatenated as is. The code is text and goes through
    // SqlText::QuotedTrimmed.
    const QString id = QString::number(CurrentAssetID());
    const QString code = qryAsset.FieldByName(QStringLiteral("zcCode")).AsString();
    // ShowMsg of type 1 returns false when the user declines. In that case nothing is read or
    // deleted.
    if (!ShowMsg(QStringLiteral("确定要删除编号为【") + code + QStringLiteral("】的资产记录吗？") + u'\n' +
                     QStringLiteral("【提示：执行此操作将彻底删除此资产信息及相关的附属资产及资产图片信息】"),
                 1))
        return;
    QStringList imagePaths;
    // The braced list is evaluated left to right, so DeletePictures reads the picture paths while
    // the rows still exist.
    CommitDelete({QStringLiteral("Delete From Asset where ID=") + id, DeletePictures(code, imagePaths),
                  QStringLiteral("Delete From attachAsset where zcCode=") + SqlText::QuotedTrimmed(code)},
                 imagePaths);
}

// Takes the ID and zcCode of each selected grid row. If either field is missing from qryAsset, the
// lists stay empty and the "nothing to delete" message is shown. For example, selected rows with
// IDs 5 and 9 give "Delete From Asset where ID In (5,9)".
void TMainForm::dxbbPLDeleteClick()
{
    QStringList ids, codes;
    const int idField = qryAsset.FindField(QStringLiteral("ID"));
    const int codeField = qryAsset.FindField(QStringLiteral("zcCode"));
    if (idField >= 0 && codeField >= 0) {
        for (int row : tvMain->SelectedRecordRows()) {
            // Row values are taken as text. Each code is quoted before it is added, because codes
            // joins straight into the two IN lists below.
            ids << qryAsset.Text(row, idField);
            codes << SqlText::QuotedTrimmed(qryAsset.Text(row, codeField));
        }
    }
    if (ids.isEmpty()) {
        ShowMsg(QStringLiteral("没有要删除的资产记录！"), 0);
        return;
    }
    if (!ShowMsg(QStringLiteral("确定要删除选中的记录吗？") + u'\n' + QStringLiteral("【提示：执行此操作将彻底删除此资产信息】"), 1))
        return;
    QStringList imagePaths;
    CommitDelete({QStringLiteral("Delete From Asset where ID In (") + ids.join(u',') + u')',
                  DeletePicturesOf(codes, imagePaths),
                  QStringLiteral("Delete From attachAsset where zcCode in (") + codes.join(u',') + u')'},
                 imagePaths);
}

// Quotes the single code and delegates, so single and batch deletes share one query path.
QString TMainForm::DeletePictures(const QString& code, QStringList& imagePaths)
{
    return DeletePicturesOf({SqlText::QuotedTrimmed(code)}, imagePaths);
}

// quotedCodes must already be quoted and must not be empty, because the list is joined as is into
// an IN clause. Each stored ImgPath is appended to imagePaths, and the statement that deletes
// those rows is returned for the transaction.
QString TMainForm::DeletePicturesOf(const QStringList& quotedCodes, QStringList& imagePaths)
{
    // The picture folders are read now, while their rows exist, and removed once the delete committed.
    const QString inCodes = quotedCodes.join(u',');
    const auto pictures = CreateOpenQuery(QStringLiteral("select ImgPath From zcImage where zcCode in (") + inCodes + u')');
    // Reads column 0, the only column selected, one entry per picture row. Two pictures sharing a
    // folder therefore give duplicate paths, which DeletePictureFolders skips.
    for (int row = 0; row < pictures->RecordCount(); ++row) imagePaths << pictures->Text(row, 0);
    return QStringLiteral("Delete From zcImage where zcCode in (") + inCodes + u')';
}

// Picture folders are removed only after ExecSQLList succeeds. A failed transaction leaves both
// the rows and the files, and the list is not refreshed.
void TMainForm::CommitDelete(const QStringList& statements, const QStringList& imagePaths)
{
    // The assets, their picture rows and their sub-assets go in one transaction.
    if (!ExecSQLList(statements)) return;
    DeletePictureFolders(imagePaths);
    RefreshAssetList();
    ShowMsg(QStringLiteral("删除资产成功！"), 0);
}

// Resolves each stored path against the program folder with PathHelper::Resolve. It removes a
// folder only when the folder's parent matches the cleaned AppPath + "Images" ignoring case, its
// name passes PathHelper::IsPlainName, it has not been handled already in this call, and it is an
// existing directory. A stored path nested deeper, whose parent is a subfolder of Images, is
// skipped.
void TMainForm::DeletePictureFolders(const QStringList& imagePaths)
{
    // Cleaned so that it compares against QFileInfo::absolutePath, which is also returned in
    // cleaned form.
    const QString images = QDir::cleanPath(DM->AppPath + QStringLiteral("Images"));
    QSet<QString> done;
    for (const QString& stored : imagePaths) {
        const QString folder = PathHelper::Resolve(DM->AppPath, stored);
        // Only an asset's own folder directly under "Images" is ever removed.
        if (QFileInfo(folder).absolutePath().compare(images, Qt::CaseInsensitive) != 0) continue;
        if (!PathHelper::IsPlainName(QFileInfo(folder).fileName()) || done.contains(folder)) continue;
        done.insert(folder);
        if (QFileInfo(folder).isDir()) DeleteDirectory(folder);
    }
}

// ---- export

void TMainForm::dxbbExportClick()
{
    // Exports the asset grid as shown, after asking the user, with 导出资产 as the title.
    AskAndExportGrid(*tvMain, QStringLiteral("导出资产"), this);
}

// ---- tools

void TMainForm::dxbbCacleClick() { Programs::StartTool(QStringLiteral("calc.exe")); }
void TMainForm::dxbbNotePadClick() { Programs::StartTool(QStringLiteral("notepad.exe")); }
void TMainForm::dxbbYearClick() { Programs::StartTool(QStringLiteral("cale.exe")); }
void TMainForm::dxbbAccessWebClick() { Programs::OpenWebAddress(WebAddress()); }

// ---- lock and exit

void TMainForm::actLockSysExecute()
{
    // The main window stays hidden for as long as the login dialog is open.
    hide();
    bool accepted = false;
    try {
        // Argument 1 is passed through to ShowLogin unchanged.
        accepted = ShowLogin(1);
    } catch (const std::exception& e) {
        // Without a lock screen nobody may get back in: the program ends as if it had been left.
        ShowDefaultError(QString::fromUtf8(e.what()));
    }
    // Only an accepted login shows the window again. A refused or cancelled login, or an exception
    // from ShowLogin, leaves accepted false.
    if (accepted) show();
    else QCoreApplication::exit(0);  // ends the program without the exit question
}

void TMainForm::actCloseSysExecute() { close(); }

// Returning true lets the window close. No closes without a backup, Yes closes only if
// BackupOnExit allows it, and Cancel or any other answer keeps the program open.
bool TMainForm::FormCloseQuery()
{
    const Prompts::Button answer = CurrentPrompts().Message(
        QStringLiteral("询问"),
        QStringLiteral("退出系统并备份数据库？\n【是】：退出并备份数据到安装目录下\n【否】：退出但不备份数据\n【取消】：不退出也不备份数据"),
        Prompts::Question, Prompts::Yes | Prompts::No | Prompts::Cancel);
    if (answer == Prompts::No) return true;
    if (answer != Prompts::Yes) return false;
    return BackupOnExit();
}

// Writes one backup file per exit into BakDB under the program folder, named mhdb plus the current
// time formatted by Formats::DateTime. If it fails, the user decides whether to leave anyway: Yes
// exits without a backup, No keeps the program open.
bool TMainForm::BackupOnExit()
{
    const QString folder = DM->AppPath + QStringLiteral("BakDB");
    const QString file = folder + QStringLiteral("/mhdb") +
                         Formats::DateTime(QDateTime::currentDateTime(), QStringLiteral("yyyymmddhhnnss")) + QStringLiteral(".bak");
    QString reason;
    try {
        // mkpath also succeeds when the folder already exists. Its failure is turned into an
        // exception so it follows the same path as a failed backup.
        if (!QDir().mkpath(folder)) throw std::runtime_error(QStringLiteral("无法创建文件夹“%1”").arg(folder).toStdString());
        DatabaseFile::Backup(DM->AdoConn, file);
        return true;
    } catch (const std::exception& e) {
        // Any std::exception from folder creation or DatabaseFile::Backup ends up here as the
        // reason shown to the user.
        reason = QString::fromUtf8(e.what());
    }
    return CurrentPrompts().Message(QStringLiteral("询问"), BackupFailedQuestion(reason), Prompts::Question,
                                    Prompts::Yes | Prompts::No) == Prompts::Yes;
}

// Adds the 备份数据库失败： prefix only when the reason does not already begin with it, so it never
// appears twice. For example, "disk full" becomes "备份数据库失败：disk full" followed by the exit
// question, while "备份数据库失败：X" is kept as it is.
QString TMainForm::BackupFailedQuestion(const QString& reason)
{
    const QString failed = QStringLiteral("备份数据库失败：");
    return (reason.startsWith(failed) ? reason : failed + reason) + QStringLiteral("\n是否不备份直接退出系统？");
}
