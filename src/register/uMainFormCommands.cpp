// The main window's commands: the checks on the current asset, deleting assets with their
// pictures, the Excel export, the tool programs, the lock and the exit with its backup.
#include "uMainForm.h"
#include "uMainMenus.h"
#include "basicdata/uAssetType.h"
#include "basicdata/uCompanyInfo.h"
#include "basicdata/uDepInfo.h"
#include "basicdata/uDictory.h"
#include "basicdata/uEmployee.h"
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
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridExport.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

void TMainForm::BindCommands()
{
    TMainMenus& m = *Menus;
    m.Bind(QStringLiteral("dxbbDeleteZC"), [this] { dxbbDeleteZCClick(); });
    m.Bind(QStringLiteral("dxbbPLDelete"), [this] { dxbbPLDeleteClick(); });
    m.Bind(QStringLiteral("dxbbExport"), [this] { dxbbExportClick(); });
    m.Bind(QStringLiteral("dxbbCacle"), [this] { dxbbCacleClick(); });
    m.Bind(QStringLiteral("dxbbNotePad"), [this] { dxbbNotePadClick(); });
    m.Bind(QStringLiteral("dxbbYear"), [this] { dxbbYearClick(); });
    m.Bind(QStringLiteral("dxbbAccessWeb"), [this] { dxbbAccessWebClick(); });
    m.Bind(QStringLiteral("dxbbLockSys"), [this] { actLockSysExecute(); });
    m.Bind(QStringLiteral("dxBarButton5"), [this] { actCloseSysExecute(); });
    m.Bind(QStringLiteral("dxbbCompany"), [] { TCompanyInfo::ShowCompanyInfo(); });
    m.Bind(QStringLiteral("dxbbDicData"), [] { TDictory::ShowDictory(); });
    m.Bind(QStringLiteral("dxbbZCType"), [] { TAssetType::ShowAssetTypes(); });
    m.Bind(QStringLiteral("dxbbDepAndPerson"), [] { TDepInfo::ShowDepartments(); });
    m.Bind(QStringLiteral("dxbbEmpolyee"), [] { TEmployee::ShowEmployees(); });
    BindReportCommands();

    connect(tvMain, &DataGrid::DoubleClicked, this, [this] {
        QAction* modify = Menus->Item(QStringLiteral("dxbbModifyZC"));
        if (modify->isEnabled()) modify->trigger();
    });
    connect(tvMain, &DataGrid::ContextMenuRequested, this,
            [this](const QPoint& pos) { Menus->dxBarPopupMenu1->popup(pos); });
}

bool TMainForm::RefuseEmptyList(const QString& message)
{
    // The grid's filter may hide every row: then no asset is under the cursor for the user.
    if (CurrentAssetID() != 0 && tvMain->FocusedRecordRow() >= 0) return false;
    ShowMsg(message, 0);
    return true;
}

// ---- dialogs of the other parts of the program, registered when the program starts

void TMainForm::RegisterDialog(const QString& item, std::function<void(int assetID)> show)
{
    dialogs_[item] = std::move(show);
    static const QHash<QString, void (TMainForm::*)()> checked = {
        {QStringLiteral("dxbbCopyZC"), &TMainForm::dxbbCopyZCClick},
        {QStringLiteral("dxbbModifyZC"), &TMainForm::dxbbModifyZCClick},
        {QStringLiteral("dxbbPLModify"), &TMainForm::dxbbPLModifyClick},
        {QStringLiteral("dxbbZCClear"), &TMainForm::dxbbZCClearClick},
        {QStringLiteral("dxbbJieCHu"), &TMainForm::dxbbJieCHuClick},
        {QStringLiteral("dxbbDiaoBo"), &TMainForm::dxbbDiaoBoClick},
        {QStringLiteral("dxbbWeiXiu"), &TMainForm::dxbbWeiXiuClick},
    };
    const auto handler = checked.value(item);
    if (handler) Menus->Bind(item, [this, handler] { (this->*handler)(); });
    else Menus->Bind(item, [this, item] { OpenDialog(item, 0); });
}

void TMainForm::OpenDialog(const QString& item, int assetID)
{
    const auto show = dialogs_.value(item);
    if (show) show(assetID);
}

void TMainForm::OpenDialogOnCurrent(const QString& item, const QString& emptyMessage)
{
    if (RefuseEmptyList(emptyMessage)) return;
    OpenDialog(item, CurrentAssetID());
}

// ---- commands on the current asset

void TMainForm::dxbbCopyZCClick() { OpenDialogOnCurrent(QStringLiteral("dxbbCopyZC"), QStringLiteral("没有要复制的资产！")); }
void TMainForm::dxbbModifyZCClick() { OpenDialogOnCurrent(QStringLiteral("dxbbModifyZC"), QStringLiteral("没有要修改的资产！")); }
void TMainForm::dxbbZCClearClick() { OpenDialogOnCurrent(QStringLiteral("dxbbZCClear"), QStringLiteral("没有要清理的资产记录！")); }
void TMainForm::dxbbJieCHuClick() { OpenDialogOnCurrent(QStringLiteral("dxbbJieCHu"), QStringLiteral("没有要借出的资产记录！")); }
void TMainForm::dxbbDiaoBoClick() { OpenDialogOnCurrent(QStringLiteral("dxbbDiaoBo"), QStringLiteral("请选择要转移的资产")); }
void TMainForm::dxbbWeiXiuClick() { OpenDialogOnCurrent(QStringLiteral("dxbbWeiXiu"), QStringLiteral("没有要维修的资产记录！")); }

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
    if (RefuseEmptyList(QStringLiteral("没有要删除的资产记录!"))) return;
    const QString id = QString::number(CurrentAssetID());
    const QString code = qryAsset.FieldByName(QStringLiteral("zcCode")).AsString();
    if (!ShowMsg(QStringLiteral("确定要删除编号为【") + code + QStringLiteral("】的资产记录吗？") + u'\n' +
                     QStringLiteral("【提示：执行此操作将彻底删除此资产信息及相关的附属资产及资产图片信息】"),
                 1))
        return;
    DeleteAssets({id}, {code});
}

void TMainForm::dxbbPLDeleteClick()
{
    QStringList ids, codes;
    const int idField = qryAsset.FindField(QStringLiteral("ID"));
    const int codeField = qryAsset.FindField(QStringLiteral("zcCode"));
    if (idField >= 0 && codeField >= 0) {
        for (int row : tvMain->SelectedRecordRows()) {
            ids << qryAsset.Text(row, idField);
            codes << qryAsset.Text(row, codeField);
        }
    }
    if (ids.isEmpty()) {
        ShowMsg(QStringLiteral("没有要删除的资产记录！"), 0);
        return;
    }
    if (!ShowMsg(QStringLiteral("确定要删除选中的记录吗？") + u'\n' + QStringLiteral("【提示：执行此操作将彻底删除此资产信息】"), 1))
        return;
    DeleteAssets(ids, codes);
}

void TMainForm::DeleteAssets(const QStringList& ids, const QStringList& codes)
{
    // The assets, their picture rows and their sub-assets go in one transaction; the picture
    // folders are removed only once it committed.
    QStringList quoted;
    for (const QString& code : codes) quoted << SqlText::Quoted(code);
    const QString inCodes = quoted.join(u',');
    QStringList imagePaths;
    const auto pictures = CreateOpenQuery(QStringLiteral("select ImgPath From zcImage where zcCode in (") + inCodes + u')');
    for (int row = 0; row < pictures->RecordCount(); ++row) imagePaths << pictures->Text(row, 0);

    const QStringList statements = {
        QStringLiteral("Delete From Asset where ID In (") + ids.join(u',') + u')',
        QStringLiteral("Delete From zcImage where zcCode in (") + inCodes + u')',
        QStringLiteral("Delete From attachAsset where zcCode in (") + inCodes + u')',
    };
    if (!ExecSQLList(statements)) return;
    DeletePictureFolders(imagePaths);
    RefreshAssetList();
    ShowMsg(QStringLiteral("删除资产成功！"), 0);
}

void TMainForm::DeletePictureFolders(const QStringList& imagePaths)
{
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
    const QString file = CurrentPrompts().SaveFileName(QStringLiteral("导出资产"), QString(),
                                                       QStringLiteral("Microsoft Excel 文件 (*.xlsx)"), QStringLiteral("xlsx"));
    if (file.isEmpty()) return;
    HourGlass hourGlass;
    ExportGridToExcel(*tvMain, file);
}

// ---- tools

void TMainForm::dxbbCacleClick() { Programs::StartTool(QStringLiteral("calc.exe")); }
void TMainForm::dxbbNotePadClick() { Programs::StartTool(QStringLiteral("notepad.exe")); }
void TMainForm::dxbbYearClick() { Programs::StartTool(QStringLiteral("cale.exe")); }
void TMainForm::dxbbAccessWebClick() { Programs::OpenWebAddress(WebAddress()); }

// ---- lock and exit

void TMainForm::actLockSysExecute()
{
    hide();
    bool accepted = false;
    try {
        accepted = ShowLogin(1);
    } catch (...) {
        // Without a lock screen the window must not stay hidden while the program runs on.
        show();
        throw;
    }
    if (accepted) show();
    else QCoreApplication::exit(0);  // ends the program without the exit question
}

void TMainForm::actCloseSysExecute() { close(); }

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

bool TMainForm::BackupOnExit()
{
    const QString folder = DM->AppPath + QStringLiteral("BakDB");
    const QString file = folder + QStringLiteral("/mhdb") +
                         Formats::DateTime(QDateTime::currentDateTime(), QStringLiteral("yyyymmddhhnnss")) + QStringLiteral(".bak");
    QString reason;
    try {
        if (!QDir().mkpath(folder)) throw std::runtime_error(QStringLiteral("无法创建文件夹“%1”").arg(folder).toStdString());
        DatabaseFile::Backup(DM->AdoConn, file);
        return true;
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    }
    return CurrentPrompts().Message(QStringLiteral("询问"), BackupFailedQuestion(reason), Prompts::Question,
                                    Prompts::Yes | Prompts::No) == Prompts::Yes;
}

QString TMainForm::BackupFailedQuestion(const QString& reason)
{
    const QString failed = QStringLiteral("备份数据库失败：");
    return (reason.startsWith(failed) ? reason : failed + reason) + QStringLiteral("\n是否不备份直接退出系统？");
}
