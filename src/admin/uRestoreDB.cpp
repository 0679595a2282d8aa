#include "uRestoreDB.h"
#include "ui_uRestoreDB.h"
#include "core/uCommon.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "core/uSchemaCheck.h"
#include "core/uSchemaUpgrade.h"
#include "core/uSafetyCopy.h"
#include "platform/os/SafeFile.h"
#include "platform/os/TempFiles.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Fonts.h"
#include "platform/text/PlainText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString DatabasePath() { return DM->AppPath + TDM::DatabaseFileName(); }
// The file that holds the data: the database file once its symbolic links are followed. The
// restored file is staged beside it and renamed over it, so that a link stays a link.
QString DataFile() { return SafeFile::ThroughLinks(DatabasePath()); }

// Refuses a file that lacks a table or column of this program's database.
void CheckSchema(Connection& file)
{
    const QStringList missing = SchemaCheck::Missing(file);
    if (!missing.isEmpty()) throw RestoreRefused(QStringLiteral("文件缺少") + missing.join(QStringLiteral("、")));
}

// Refuses a file whose pages or rows SQLite finds damaged.
void CheckIntegrity(Connection& file)
{
    Query check(&file);
    check.SetSQL(QStringLiteral("PRAGMA integrity_check"));
    check.Open();
    const QString result = check.IsEmpty() ? QString() : check.Fields(0).AsString();
    if (result.compare(QStringLiteral("ok"), Qt::CaseInsensitive) != 0)
        throw RestoreRefused(QStringLiteral("文件已损坏（完整性检查：") + result + QStringLiteral("）"));
}

// Refuses a file whose own definition of a view of the program would show other rows than the
// program's: the program reads its data through the view.
void CheckViews(Connection& file)
{
    const std::vector<SchemaCheck::ProgramView> altered = SchemaCheck::AlteredViews(file);
    if (!altered.empty())
        throw RestoreRefused(QStringLiteral("文件中的视图%1与本程序的定义不同").arg(SchemaCheck::ViewNames(altered)));
}

// Refuses a file that a later version of the program made: its tables may mean other things.
void CheckVersion(Connection& file)
{
    if (SchemaUpgrade::FileVersion(file) > SchemaUpgrade::CurrentVersion()) throw BackupTooNew();
}

// A refusal found in the staged copy names the file the clerk chose, not the copy.
RestoreRefused RefusalOfChosen(const DbError& e, const QString& staging, const QString& fileName)
{
    QString reason = e.message();
    reason.replace(QDir::toNativeSeparators(staging), QDir::toNativeSeparators(fileName));
    reason.replace(staging, fileName);
    return RestoreRefused(reason);
}

// A copy of the chosen backup next to the data file, brought up to the current schema, so that
// the final step is one rename. The chosen file is only read; whatever is wrong with it is found in
// the copy, before the database in use is touched. The copy has the database's permissions.
QString StageBackup(const QString& fileName, const QString& dataFile, QStringList& notices)
{
    const QString staging = TempFiles::For(dataFile, QStringLiteral("restoring"));
    try {
        DatabaseFile::CopyFile(fileName, staging, DatabasePath());
    } catch (const DatabaseFile::CopyFailed& e) {
        throw std::runtime_error(
            QStringLiteral("无法在程序文件夹中复制所选的备份文件，未还原：%1").arg(e.reason()).toStdString());
    } catch (const UnfinishedChange&) {
        throw BackupUnfinished(QDir::toNativeSeparators(fileName));
    } catch (const DbError& e) {
        throw RestoreRefused(e.message());  // not a database, or one too damaged to read
    }
    try {
        Connection staged;
        staged.Open(staging);
        CheckVersion(staged);
        SchemaCheck::VerifyUpgradable(staged);
        CheckViews(staged);
        CheckIntegrity(staged);
        // An older backup passes through the same upgrade steps as an older database at start;
        // the staged file is itself a copy, so the upgrade makes none. The restore tells what the
        // steps had to tell, so the restored file keeps none for the next start.
        SchemaUpgrade::Run(staged, QString());
        CheckSchema(staged);
        notices = SchemaUpgrade::PendingNotices(staged);
        SchemaUpgrade::ForgetNotices(staged);
    } catch (const DbError& e) {
        // A damaged file, or one the upgrade cannot take.
        QFile::remove(staging);
        throw RefusalOfChosen(e, staging, fileName);
    } catch (...) {
        QFile::remove(staging);
        throw;
    }
    return staging;
}

// The current database, kept in "BakDB" before it is replaced.
QString MakeSafetyCopy()
{
    try {
        return SafetyCopy::Make(DM->AdoConn, QStringLiteral("before-restore"), SafetyCopy::Stamp());
    } catch (const std::exception& e) {
        const auto* copy = dynamic_cast<const DatabaseFile::CopyFailed*>(&e);
        const QString reason = copy ? copy->reason() : QString::fromUtf8(e.what());
        throw std::runtime_error(QStringLiteral("无法在“BakDB”中保存当前数据库的副本，未还原：%1").arg(reason).toStdString());
    }
}

// The safety copy goes back in place of a restored file that cannot be used, again by one rename
// of a whole copy that is on the disk.
void PutBack(const QString& safetyCopy, const QString& database)
{
    try {
        SafeFile::Staged back(database, QStringLiteral("restoring"));
        if (!QFile::copy(safetyCopy, back.Path())) throw std::runtime_error("copy");
        back.Commit();
    } catch (const std::exception&) {
        throw std::runtime_error(QStringLiteral("还原失败，原数据库也无法放回。请用备份文件“%1”还原。").arg(safetyCopy).toStdString());
    }
}

// Swaps the staged file in under a closed connection and opens it. When that fails, the database
// as it was before is put back and opened again before the error goes on.
void SwapIn(const QString& staging, const QString& dataFile, const QString& safetyCopy)
{
    const QString database = DatabasePath();
    DM->AdoConn.Close();
    TRestoreDB::SwapHook()(QStringLiteral("rename"));
    if (SafeFile::PutInPlace(staging, dataFile) != 0) {
        DM->AdoConn.Open(database);
        throw std::runtime_error(QStringLiteral("无法替换数据库文件“%1”，原数据库未改变。").arg(database).toStdString());
    }
    try {
        TRestoreDB::SwapHook()(QStringLiteral("reopen"));
        DM->AdoConn.Open(database);
        DM->UpgradeSchema();
    } catch (const std::exception& e) {
        DM->AdoConn.Close();
        PutBack(safetyCopy, database);
        DM->AdoConn.Open(database);
        throw std::runtime_error(
            QStringLiteral("还原后的数据库无法打开，已放回原数据库：%1").arg(QString::fromUtf8(e.what())).toStdString());
    }
}

// Whatever was loaded from the old data is loaded again from the restored data.
void ReloadAfterRestore()
{
    CompanyInfoRec.Name.clear();
    LoadCompanyName();
    if (IMainFunction* mainWindow = GetMainFunction()) {
        mainWindow->RebuildTree();
        mainWindow->RefreshAssetList();
    }
}

}  // namespace

TRestoreDB::TRestoreDB(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TRestoreDB>())
{
    ui->setupUi(this);
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    GuardedConnect(ui->edtPath, &ButtonEdit::ButtonClick, this, &TRestoreDB::edtPathPropertiesButtonClick);
    GuardedConnect(ui->cxButton1, &QPushButton::clicked, this, &TRestoreDB::cxButton1Click);
    GuardedConnect(ui->cxButton2, &QPushButton::clicked, this, &TRestoreDB::cxButton2Click);
}

TRestoreDB::~TRestoreDB() = default;

std::function<void(const QString&)>& TRestoreDB::SwapHook()
{
    static std::function<void(const QString&)> hook = [](const QString&) {};
    return hook;
}

QString TRestoreDB::RestoreDatabase(const QString& FileName, QStringList* notices)
{
    DM->AdoConn.RequireWritable();
    HourGlass hourGlass;
    QStringList upgradeNotices;
    const QString dataFile = DataFile();
    const QString staging = StageBackup(FileName, dataFile, upgradeNotices);
    QString safetyCopy;
    try {
        safetyCopy = MakeSafetyCopy();
        SwapIn(staging, dataFile, safetyCopy);
    } catch (...) {
        QFile::remove(staging);
        throw;
    }
    ReloadAfterRestore();
    if (notices) *notices = upgradeNotices;
    return safetyCopy;
}

void TRestoreDB::edtPathPropertiesButtonClick()
{
    const QString file = CurrentPrompts().OpenFileName(QStringLiteral("打开"), DM->AppPath + QStringLiteral("BakDB"),
                                                       QStringLiteral("数据库备份文件 (*.bak)"));
    if (!file.isEmpty()) ui->edtPath->setText(QFileInfo(file).absoluteFilePath());
}

void TRestoreDB::cxButton1Click()
{
    const QString path = PlainText::TrimControls(ui->edtPath->text());
    if (path.isEmpty()) {
        ShowMsg(QStringLiteral("请选择要还原的数据库文件"), 0);
        return;
    }
    QString safetyCopy;
    QStringList notices;
    try {
        safetyCopy = RestoreDatabase(path, &notices);
    } catch (const BackupTooNew& e) {
        ShowMsg(e.reason(), 2);
        return;
    } catch (const BackupUnfinished& e) {
        ShowMsg(e.reason(), 2);
        return;
    } catch (const RestoreRefused& e) {
        ShowMsg(QStringLiteral("所选文件不是本系统有效的数据库备份，未还原：") + e.reason(), 2);
        return;
    }
    ShowMsg(QStringLiteral("还原数据库成功！\n原数据库已备份到：") + QDir::toNativeSeparators(safetyCopy), 0);
    if (!notices.isEmpty()) ShowMsg(notices.join(u'\n'), 0);
    accept();
}

void TRestoreDB::cxButton2Click() { reject(); }

void TRestoreDB::ShowRestoreDB()
{
    auto dialog = std::make_unique<TRestoreDB>();
    dialog->ui->edtPath->setText(QString());
    dialog->exec();
}
