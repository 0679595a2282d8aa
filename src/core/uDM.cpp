#include "uDM.h"
#include "uColumnLimits.h"
#include "u_PubUtils.h"
#include "uIniOptions.h"
#include "uOpenCards.h"
#include "uPicturesAside.h"
#include "uSchemaCheck.h"
#include "uSchemaUpgrade.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteReason.h"
#include "platform/db/SqlText.h"
#include "platform/ini/IniFile.h"
#include "platform/os/AppFolder.h"
#include "platform/os/RunFile.h"
#include "platform/os/SafeFile.h"
#include "platform/os/TempFiles.h"
#include "platform/os/Writable.h"
#include "platform/ui/Guard.h"
#include <QFileInfo>
#include <cerrno>
#include "platform/text/PlainText.h"

TLoginInfo LoginInfo;
TDM* DM = nullptr;

namespace {
// A database file or folder without write permission is not changed, by root neither: the file is
// read as it is and every save is refused with the read-only reason. (Each save writes its
// journal beside the file, so a folder that takes no new files makes the file read-only too.)
bool ReadOnlyDatabase(const QString& dbFile)
{
    const QFileInfo file(dbFile);
    return file.isFile() && (!Writable::Path(dbFile) || !Writable::Path(file.absolutePath()));
}

// "Config.Ini" is not written into a read-only folder or over a read-only file, by root neither;
// the failure is told as the refused write of any other user.
void RefuseReadOnlyIni(const QString& iniFile)
{
    const QFileInfo file(iniFile);
    if (!Writable::Path(file.absolutePath()) || (file.exists() && !Writable::Path(iniFile)))
        throw std::runtime_error(SafeFile::FailureMessage(iniFile, EACCES).toStdString());
}

// A read-only file is only read: one that must first be changed (an upgrade step, leaving WAL
// mode) cannot be used at all.
DbError NeedsChanging(const QString& dbFile)
{
    return DbError(QStringLiteral("数据库文件“%1”是只读的，须先由本程序更新才能使用。请允许写入后再启动本程序。").arg(dbFile));
}

// Shows, once, what the upgrade steps had to tell.
void TellUpgradeNotices(Connection& connection)
{
    // A read-only file keeps them until a start that can also forget them.
    if (connection.ReadOnly()) return;
    const QStringList notices = SchemaUpgrade::PendingNotices(connection);
    if (notices.isEmpty()) return;
    ShowMsg(notices.join(u'\n'), 0);
    try {
        SchemaUpgrade::ForgetNotices(connection);
    } catch (const std::exception&) {
        // Told again at the next start.
    }
}

// A read-only file that a killed program left with a change unfinished: SQLite undoes the change
// only where it may write.
void OpenReadOnlyDatabase(Connection& connection, const QString& dbFile)
{
    try {
        connection.OpenReadOnly(dbFile);
    } catch (const UnfinishedChange&) {
        throw DbError(QStringLiteral("数据库文件“%1”是只读的，但留有未完成的修改，须先由本程序撤销才能使用，撤销需要写入权限。"
                                     "请允许写入后再启动本程序。")
                          .arg(dbFile));
    }
}
}  // namespace

TDM::TDM(QObject* parent) : QObject(parent), qryPub(&AdoConn)
{
    // A write refused for a text too long names the column as the clerk knows it.
    SqliteReason::UseColumnLabels(ColumnLabel);
}
TDM::~TDM() = default;

void TDM::DataModuleCreate()
{
    AppPath = AppFolder::Path();
    // This run's mark, which the names of its records and half-written files carry.
    RunFile::Start(AppPath + QStringLiteral("Config"));
    // Half-written files (copies of a backup or restore, saved templates, the ini) that an earlier
    // run did not finish.
    TempFiles::RemoveLeftovers(AppPath);
    TempFiles::RemoveLeftovers(AppPath + QStringLiteral("BakDB"));
    TempFiles::RemoveLeftovers(AppPath + QStringLiteral("Report"));
    TempFiles::RemoveLeftovers(AppPath + QStringLiteral("Config"));
    // A restore stages its copy beside the file a linked database names.
    TempFiles::RemoveLeftoversOf(SafeFile::ThroughLinks(AppPath + DatabaseFileName()));
    Connect();
    // A connection that opened stays in use even when "Config.Ini" could not be written back.
    if (AdoConn.Connected()) {
        // An initialisation a killed run left half done: assets and pictures agree again first.
        Guarded([this] { PicturesAside::Resume(AdoConn, AppPath); });
        // What cards of a program that has gone wrote for assets never saved.
        Guarded([this] { OpenCards::SweepDeadCardsAndTell(AdoConn, AppPath); });
        Guarded([] { LoadCompanyName(); });
    }
}

bool TDM::Connect()
{
    CreateIniOptions();
    const QString dbFile = AppPath + DatabaseFileName();
    IniFile ini(AppPath + IniFileName());
    IniOptions->LoadFromIni(&ini);
    IniOptions->DbPath = dbFile;
    ConnectionString = QStringLiteral("Provider=") + IniOptions->Provider + QStringLiteral(";User ID=") + IniOptions->UserID +
                       QStringLiteral(";Persist Security Info=") + IniOptions->PersistSecurityInfo +
                       QStringLiteral(";Jet OLEDB:New Database Password=") + IniOptions->DbPassword +
                       QStringLiteral(";Data Source=") + dbFile;
    try {
        AdoConn.Close();
        if (PlainText::TrimControls(IniOptions->Provider).compare(SupportedProvider(), Qt::CaseInsensitive) != 0)
            throw DbError(QStringLiteral("未找到数据库提供程序“%1”。本程序使用“%2”。").arg(IniOptions->Provider, SupportedProvider()));
        const bool readOnly = ReadOnlyDatabase(dbFile);
        if (readOnly && DatabaseFile::InWalMode(dbFile)) throw NeedsChanging(dbFile);
        if (readOnly)
            OpenReadOnlyDatabase(AdoConn, dbFile);
        else AdoConn.Open(dbFile);
        UpgradeSchema();
        IniOptions->SaveToIni(&ini);
        RefuseReadOnlyIni(ini.FileName());
        ini.UpdateFile();
        return true;
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), 0);
        return false;
    }
}

void TDM::UpgradeSchema()
{
    try {
        // A later version's file may hold its data in ways this version would misread or undo.
        if (SchemaUpgrade::FileVersion(AdoConn) > SchemaUpgrade::CurrentVersion())
            throw DbError(QStringLiteral("数据库文件由较新版本的程序创建，本程序不能打开。"));
        SchemaCheck::VerifyUpgradable(AdoConn);
        if (AdoConn.ReadOnly() && (SchemaUpgrade::FileVersion(AdoConn) < SchemaUpgrade::CurrentVersion() ||
                                   !SchemaCheck::AlteredViews(AdoConn).empty()))
            throw NeedsChanging(AdoConn.Path());
        SchemaUpgrade::Run(AdoConn, AppPath + QStringLiteral("BakDB"));
        SchemaCheck::Verify(AdoConn);
    } catch (const std::exception&) {
        // A file that could not be brought up to date is not used at all.
        AdoConn.Close();
        throw;
    }
    TellUpgradeNotices(AdoConn);
}

QString IncrementAssetCode(const QString& largest)
{
    QString digits = largest;
    int i = int(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
    }
    if (i < 0) digits.prepend(u'1');
    // Leading zeros beyond the five-digit minimum are dropped so the length follows the value.
    while (digits.size() > 5 && digits.startsWith(u'0')) digits.remove(0, 1);
    return digits.rightJustified(5, u'0');
}

bool TDM::CodeInUse(const QString& code)
{
    const QString quoted = SqlText::QuotedAsIs(code);
    qryPub.SetSQL(QStringLiteral(
                      "select exists(select 1 from zcImage where zcCode=%1) or exists(select 1 from attachAsset where zcCode=%1)")
                      .arg(quoted));
    qryPub.Open();
    return qryPub.Fields(0).AsInteger() != 0 || OpenCards::HeldByAnotherCard(AppPath, code);
}

void TDM::NextAssetCode(QString& NewCode)
{
    NewCode = QStringLiteral("00001");
    try {
        qryPub.SetSQL(QStringLiteral(
            "select zcCode from Asset where zcCode<>'' and zcCode not glob '*[^0-9]*' "
            "order by length(ltrim(zcCode,'0')) desc, ltrim(zcCode,'0') desc limit 1"));
        qryPub.Open();
        if (!qryPub.IsEmpty()) NewCode = IncrementAssetCode(qryPub.Fields(0).AsString());
        // A code that pictures or sub-assets already use (a card open on it, here or in another
        // copy, or one that ended without saving) is not proposed again.
        while (CodeInUse(NewCode)) NewCode = IncrementAssetCode(NewCode);
    } catch (const std::exception&) {
        NewCode = QStringLiteral("00001");
    }
}
