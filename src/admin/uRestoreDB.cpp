#include "uRestoreDB.h"
#include "ui_uRestoreDB.h"
#include "core/uCommon.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

QString DatabasePath() { return DM->AppPath + TDM::DatabaseFileName(); }

// The tables and views of a database, in lower case.
QStringList SchemaNames(Connection& connection)
{
    Query query(&connection);
    query.SetSQL(QStringLiteral("select lower(name) from sqlite_master where type in ('table','view') and name not like 'sqlite%'"));
    query.Open();
    QStringList names;
    for (; !query.Eof(); query.Next()) names << query.Fields(0).AsString();
    return names;
}

// Refuses a file that SQLite cannot read, that lacks a table or view of the database in use, or
// that fails SQLite's integrity check.
void CheckBackup(Connection& backup)
{
    const QStringList present = SchemaNames(backup);
    QStringList missing;
    for (const QString& name : SchemaNames(DM->AdoConn))
        if (!present.contains(name)) missing << name;
    if (!missing.isEmpty()) throw RestoreRefused(QStringLiteral("文件中缺少本系统的数据表：") + missing.join(u','));
    Query check(&backup);
    check.SetSQL(QStringLiteral("PRAGMA integrity_check"));
    check.Open();
    const QString result = check.IsEmpty() ? QString() : check.Fields(0).AsString();
    if (result.compare(QStringLiteral("ok"), Qt::CaseInsensitive) != 0)
        throw RestoreRefused(QStringLiteral("文件已损坏（完整性检查：") + result + QStringLiteral("）"));
}

// A copy of the chosen backup next to the database file, so that the final step is one rename.
QString StageBackup(const QString& fileName)
{
    Connection backup;
    try {
        backup.Open(fileName);
        CheckBackup(backup);
    } catch (const DbError& e) {
        // Not a database, or one too damaged to read its schema.
        throw RestoreRefused(e.message());
    }
    const QString staging = DatabasePath() + QStringLiteral(".restoring");
    DatabaseFile::Backup(backup, staging);
    return staging;
}

// "BakDB/before-restore-yyyymmddhhnnss.bak", with a number added when that name is taken.
QString SafetyCopyPath()
{
    const QString folder = DM->AppPath + QStringLiteral("BakDB");
    if (!QDir().mkpath(folder)) throw std::runtime_error(QStringLiteral("无法创建文件夹“%1”").arg(folder).toStdString());
    const QString stem = folder + QStringLiteral("/before-restore-") +
                         Formats::DateTime(QDateTime::currentDateTime(), QStringLiteral("yyyymmddhhnnss"));
    QString path = stem + QStringLiteral(".bak");
    for (int n = 1; QFileInfo::exists(path); ++n) path = stem + QStringLiteral("-%1.bak").arg(n);
    return path;
}

bool ReplaceFile(const QString& source, const QString& target)
{
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

// Swaps the staged file in under a closed connection and opens it. When that fails, the database
// as it was before is put back and opened again before the error goes on.
void SwapIn(const QString& staging, const QString& safetyCopy)
{
    const QString database = DatabasePath();
    DM->AdoConn.Close();
    if (!ReplaceFile(staging, database)) {
        QFile::remove(staging);
        DM->AdoConn.Open(database);
        throw std::runtime_error(QStringLiteral("无法替换数据库文件“%1”").arg(database).toStdString());
    }
    try {
        DM->AdoConn.Open(database);
    } catch (...) {
        QFile::remove(database);
        QFile::copy(safetyCopy, database);
        DM->AdoConn.Open(database);
        throw;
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
    GuardedConnect(ui->edtPathButton, &QToolButton::clicked, this, &TRestoreDB::edtPathPropertiesButtonClick);
    GuardedConnect(ui->cxButton1, &QPushButton::clicked, this, &TRestoreDB::cxButton1Click);
    GuardedConnect(ui->cxButton2, &QPushButton::clicked, this, &TRestoreDB::cxButton2Click);
}

TRestoreDB::~TRestoreDB() = default;

QString TRestoreDB::RestoreDatabase(const QString& FileName)
{
    HourGlass hourGlass;
    const QString staging = StageBackup(FileName);
    QString safetyCopy;
    try {
        safetyCopy = SafetyCopyPath();
        DatabaseFile::Backup(DM->AdoConn, safetyCopy);
        SwapIn(staging, safetyCopy);
    } catch (...) {
        QFile::remove(staging);
        throw;
    }
    ReloadAfterRestore();
    return safetyCopy;
}

void TRestoreDB::edtPathPropertiesButtonClick()
{
    const QString file = CurrentPrompts().OpenFileName(QStringLiteral("打开"), DM->AppPath + QStringLiteral("BakDB"),
                                                       QStringLiteral("数据库备份文件 (*.bak *.BAK)"));
    if (!file.isEmpty()) ui->edtPath->setText(QFileInfo(file).absoluteFilePath());
}

void TRestoreDB::cxButton1Click()
{
    const QString path = Formats::TrimControls(ui->edtPath->text());
    if (path.isEmpty()) {
        ShowMsg(QStringLiteral("请选择要还原的数据库文件"), 0);
        return;
    }
    try {
        RestoreDatabase(path);
    } catch (const RestoreRefused& e) {
        ShowMsg(QStringLiteral("所选文件不是本系统有效的数据库备份，未还原：") + e.reason(), 2);
        return;
    }
    ShowMsg(QStringLiteral("还原数据库成功！"), 0);
    accept();
}

void TRestoreDB::cxButton2Click() { reject(); }

void TRestoreDB::ShowRestoreDB()
{
    auto dialog = std::make_unique<TRestoreDB>();
    dialog->ui->edtPath->clear();
    dialog->exec();
}
