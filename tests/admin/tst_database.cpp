/*
 * Exercises the backup, restore and initialisation dialogs end to end by clicking their OK buttons
 * and then checking the messages, the dialog's visibility, the database rows and the files left in
 * the program folder. Each test sets up a TestAppFolder, whose database tarvik.mdb the program
 * reaches through DM->AdoConn, and a ScriptedPrompts that records messages and hands out queued
 * file choices. The helpers below read other database files, list leftovers, make altered backups,
 * put the database behind a symbolic link and install the static swap or step hooks, so a test can
 * act at a named point of a restore or initialisation. Kills are imitated by forking a child that
 * calls _exit at a named step; the parent then runs DataModuleCreate as the next start and checks
 * what it repaired.
 */
#include "TestFiles.h"
#include "admin/uRestoreDB.h"
#include "admin/uSysInit.h"
#include "admin/ubakDB.h"
#include "ui_uRestoreDB.h"
#include "ui_uSysInit.h"
#include "ui_ubakDB.h"
#include "../register/MainWindowFixture.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/uPasswordHash.h"
#include "core/uPicturesAside.h"
#include "core/uSafetyCopy.h"
#include "core/uSchemaUpgrade.h"
#include "platform/os/RunFile.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Query.h"
#include "platform/db/WriteLock.h"
#include "FileSizeLimit.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The first column of the first row of a query on a database file other than the program's.
QString ScalarIn(const QString& file, const QString& sql)
{
    // A separate Connection is used so the program's DM->AdoConn never touches the other file. It
    // is a local, so it lives only for this call.
    Connection connection;
    connection.Open(file);
    Query q(&connection);
    q.SetSQL(sql);
    q.Open();
    // A query with no rows gives an empty string rather than failing. Callers compare it with
    // "ok", a count or a name.
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

QStringList SafetyCopies(TestAppFolder& folder, const QString& pattern = "before-restore-*.bak")
{
    // Returns bare file names, not paths, so callers prefix "BakDB/". The default pattern matches
    // the copies a restore makes; the initialisation tests pass "before-init-*.bak" instead.
    return QDir(folder.File("BakDB")).entryList({pattern}, QDir::Files);
}

// Temporary files of backups and restores left in a folder.
QStringList TempFilesIn(const QString& folder)
{
    // The three patterns cover staged restore copies, unfinished backup files and SQLite rollback
    // journals. Only the folder itself is searched, not its subfolders.
    return QDir(folder).entryList({"*.part", "*.restoring", "*-journal"}, QDir::Files);
}

int Mode(const QString& path)
{
    struct stat st {};
    // Masking with 07777 drops the file-type bits. A regular file with st_mode 0100600 therefore
    // gives 0600, the form the tests compare with, and a missing file gives -1.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}


// Every file in the program folder and in its BakDB, hidden ones too.
QStringList FilesOf(TestAppFolder& folder)
{
    QStringList files;
    // The empty entry stands for the program folder itself. Names found in BakDB get the "BakDB/"
    // prefix, so files of the same name in the two folders stay apart.
    for (const QString& sub : {QString(), QStringLiteral("BakDB/")})
        for (const QString& name : QDir(folder.File(sub)).entryList(QDir::Files | QDir::Hidden | QDir::System))
            files << sub + name;
    return files;
}

// A backup of the program's database, changed by `change` on its own connection.
QString ChangedBackup(TestAppFolder& folder, const QString& name, const QStringList& change)
{
    const QString file = folder.File("BakDB/" + name);
    // The backup is taken from the program's live database first. The changes then go through a
    // connection of their own, so the program's connection and data stay as they were.
    DatabaseFile::Backup(DM->AdoConn, file);
    Connection c;
    c.Open(file);
    for (const QString& sql : change) c.Execute(sql);
    return file;
}

// What a symbolic link holds, as written.
QString LinkText(const QString& link)
{
    char buffer[4096];
    // readlink does not add a terminating zero, so only the n bytes it reports are used. A path
    // that is not a link gives n < 0 and an empty string.
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, int(n)));
}

// Where a linked database may live: a folder beside the program's, or a tmpfs.
void LinkedTargets()
{
    // Supplies the data rows shared by both linked-database tests, so each runs once beside the
    // program and once on tmpfs.
    QTest::addColumn<QString>("where");
    QTest::newRow("same file system") << "beside";
    QTest::newRow("another file system") << "tmpfs";
}

// The program's database moved to another folder and a relative symbolic link put in its place;
// the program's connection goes through the link. `target` stays empty when there is no tmpfs
// that is another file system than the program folder's.
struct LinkedDatabase {
    // Owns the tmpfs folder when one is used, so the real database file is removed with this
    // struct at the end of the test.
    std::unique_ptr<QTemporaryDir> elsewhere;
    QString link, target, linkText;
    LinkedDatabase(TestAppFolder& folder, const QString& where)
    {
        QString targetFolder = folder.File("data");
        // For "tmpfs" the target only counts as another file system when /dev/shm exists and its
        // device number differs from the program folder's. Otherwise the constructor returns with
        // `target` empty, and the test skips.
        if (where == "tmpfs") {
            struct stat shm {
            }, program{};
            if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(folder.Path()).constData(), &program) != 0 ||
                shm.st_dev == program.st_dev)
                return;
            elsewhere = std::make_unique<QTemporaryDir>("/dev/shm/fixedasset-XXXXXX");
            targetFolder = elsewhere->path();
        }
        // A failing QVERIFY returns from this constructor and marks the test failed. That is why
        // callers check QTest::currentTestFailed() right after constructing it.
        QVERIFY(QDir().mkpath(targetFolder));
        link = folder.File("tarvik.mdb");
        target = targetFolder + "/real.mdb";
        // The link holds a relative path. For "beside" the target is <folder>/data/real.mdb, so
        // linkText is "data/real.mdb".
        linkText = QDir(folder.Path()).relativeFilePath(target);
        // The program's connection is closed before its file is copied and removed. It is reopened
        // afterwards through the link.
        DM->AdoConn.Close();
        QVERIFY(QFile::copy(link, target));
        QVERIFY(QFile::remove(link));
        QCOMPARE(::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(link).constData()), 0);
        // Reopened by the link's own path, so DM->AdoConn.Path() reports the link. The restore
        // tests check that it still does afterwards.
        DM->AdoConn.Open(link);
    }
};

// Sets the restore's swap hook for the life of a test.
struct SwapHookGuard {
    // The hook receives the name of each step of the restore's swap; the tests use "rename" and
    // "reopen". The destructor puts back a lambda that does nothing, so later tests restore
    // without a test action.
    explicit SwapHookGuard(std::function<void(const QString&)> hook) { TRestoreDB::SwapHook() = std::move(hook); }
    ~SwapHookGuard() { TRestoreDB::SwapHook() = [](const QString&) {}; }
};

// The tables the initialisation empties and those it must never touch.
const QStringList InitTables = {"Asset", "attachAsset", "zcImage", "ClearAsset", "LendAsset", "BackAsset", "MoveAsset",
                                "wxAsset", "AssetType", "Dep", "Employee"};
// InitTables.mid(0, 8) is the eight tables from Asset to wxAsset. Indices 8 to 10 are AssetType,
// Dep and Employee, whose initialisation keeps some rows or belongs to group 08.
const QStringList KeptTables = {"InSys", "Company", "Category", "dictory", "GetJTOld", "Report", "SearchMain",
                                "SearchParam", "BatchAssetModify"};

// Two rows in every table the initialisation knows, a small category and department tree, one
// row in each table it must keep, and pictures of two assets.
void FillEveryTable(TestAppFolder& folder)
{
    // Gives each of the eight plain tables and Employee two rows with default values. AssetType
    // and Dep get their extra rows below, with explicit IDs that form a tree.
    for (const QString& table : InitTables.mid(0, 8) + QStringList{"Employee"})
        folder.Exec({"insert into " + table + " default values", "insert into " + table + " default values"});
    // The rows hang under ID 1, which the new database is expected to hold already. Dep 2 is a
    // second top-level unit (PID 0), and 3 and 4 sit below 1. The initialisation tests later
    // expect rowids 1 and 2 to stay in Dep and rowid 1 in AssetType.
    folder.Exec({"insert into AssetType(ID,PID,Caption) values(2,1,'办公设备')",
                 "insert into AssetType(ID,PID,Caption) values(3,2,'电脑')",
                 "insert into Dep(ID,PID,Caption) values(2,0,'另一单位')", "insert into Dep(ID,PID,Caption) values(3,1,'财务部')",
                 "insert into Dep(ID,PID,Caption) values(4,3,'出纳科')", "insert into Company(Name) values('本单位')",
                 "insert into GetJTOld(ID) values('g1')", "insert into Report default values",
                 "insert into SearchMain default values", "insert into SearchParam default values",
                 "insert into BatchAssetModify default values"});
    // Two asset folders, one holding a subfolder. Moving the pictures aside must therefore take
    // nested folders along.
    WriteFile(folder.File("Images/00001/a.jpg"), "picture");
    WriteFile(folder.File("Images/00002/sub/b.jpg"), "picture");
}

QMap<QString, QString> Contents(TestAppFolder& folder)
{
    QMap<QString, QString> contents;
    for (const QString& table : InitTables + KeptTables)
        contents[table] = folder.Scalar("select count(*) || ':' || ifnull(group_concat(rowid), '') from " + table);
    return contents;
}

struct InitDialog {
    // The whole initialisation runs inside the constructor. By the time the test reads `init`, the
    // messages are recorded and the dialog is left open or hidden.
    TSysInit dialog;
    explicit InitDialog(const QList<int>& ticked)
    {
        dialog.show();
        // Items are ticked by their index in the list, 0 for group 01 up to 7 for group 08. An
        // empty list ticks nothing.
        for (int item : ticked) dialog.Form()->CheckListBox1->item(item)->setCheckState(Qt::Checked);
        dialog.Form()->btnOK->click();
    }
};

// Sets the initialisation's step hook for the life of a test.
struct StepHookGuard {
    // Works like SwapHookGuard but for the initialisation's named steps, such as "copied",
    // "recorded", "moved", "deleted" and "done".
    explicit StepHookGuard(std::function<void(const QString&)> hook) { TSysInit::StepHook() = std::move(hook); }
    ~StepHookGuard()
    {
        TSysInit::StepHook() = [](const QString&) {};
    }
};

// Runs an initialisation of the register in a child process that ends at `step`; returns its exit
// code (3 when it ended there).
int InitEndedAt(TestAppFolder& folder, const QString& step)
{
    // The child ends at the hook with _exit(3). _exit runs no destructors or atexit handlers, so
    // nothing is tidied up, as after a kill.
    const pid_t child = fork();
    if (child == 0) {
        TSysInit::StepHook() = [step](const QString& at) {
            if (at == step) _exit(3);
        };
        // The child opens the database again rather than using the connection it inherited across
        // fork.
        DM->AdoConn.Open(folder.File("tarvik.mdb"));  // a connection of its own
        InitDialog init({0});
        // Reaching this line means the hook never fired for `step`, so the child reports 0 instead
        // of 3.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal or otherwise abnormally gives -1. That can never be mistaken for
    // the expected 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Each private slot is one test. A slot ending in _data supplies the rows that QTest runs the slot
// of the same name with.
class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    // ---- backup

    void backupPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        // The folder and the fourteen-digit stamp of year, month, day, hour, minute and second are
        // joined with a single "/", whether or not the folder already ends in one.
        QTest::newRow("folder") << "/data/bak" << "/data/bak/20240326091502.bak";
        QTest::newRow("folder with separator") << "/data/bak/" << "/data/bak/20240326091502.bak";
        // At the root the stamp follows the lone "/" directly, without a doubled separator.
        QTest::newRow("root") << "/" << "/20240326091502.bak";
    }
    void backupPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        // The time is fixed, so the expected name can be written out in full.
        QCOMPARE(TbakDB::BackupPath(folder, QDateTime(QDate(2024, 3, 26), QTime(9, 15, 2))), path);
    }

    void backupMakesAnIntactDatabaseUnderTheNameFixedAtChoosing()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        folder.Exec("insert into Asset(zcCode,zcName) values('00001','桌子')");
        QTemporaryDir target;
        TbakDB dialog;
        dialog.show();
        // Queued before the browse click, so the folder dialog answers with the temporary folder.
        prompts.choices.push_back(target.path());
        dialog.Form()->edtpath->Button()->click();
        const QString path = dialog.Form()->edtpath->text();
        // The path must be exactly the chosen folder, fourteen digits and ".bak". This shows the
        // name is fixed when the folder is chosen.
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(target.path()) + R"(/\d{14}\.bak$)").match(path).hasMatch(),
                 qPrintable(path));
        // The field is read-only, so only the browse button can change the path.
        QVERIFY(dialog.Form()->edtpath->LineEdit()->isReadOnly());

        dialog.Form()->edtpath->Button()->click();  // a cancelled choice keeps the path
        QCOMPARE(dialog.Form()->edtpath->text(), path);

        // A file already at that name must be replaced by the new backup. The reads below would
        // fail on this text.
        WriteFile(path, "an older file of the same name");
        dialog.Form()->cxButton1->click();
        QCOMPARE(prompts.Texts(), QStringList{"备份成功！"});
        QVERIFY(!dialog.isVisible());
        // The result is checked as a database: it passes SQLite's integrity check, holds the
        // inserted asset and keeps the operator row 01.
        QCOMPARE(ScalarIn(path, "PRAGMA integrity_check"), QStringLiteral("ok"));
        QCOMPARE(ScalarIn(path, "select zcName from Asset where zcCode='00001'"), QStringLiteral("桌子"));
        QCOMPARE(ScalarIn(path, "select FName from InSys where FCode='01'"), QStringLiteral("系统管理员"));
    }

    void backupWithoutPath()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TbakDB dialog;
        dialog.show();
        dialog.Form()->cxButton1->click();
        // With no path the dialog warns and stays open, and nothing else is shown.
        QCOMPARE(prompts.Texts(), QStringList{"请选择备份路径！"});
        QVERIFY(dialog.isVisible());
    }

    void failedBackupIsReportedAndNotCalledASuccess()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TbakDB dialog;
        dialog.show();
        // A folder that does not exist makes the backup fail. The test expects one error and no
        // success message.
        prompts.choices.push_back(folder.File("no such folder"));
        dialog.Form()->edtpath->Button()->click();
        dialog.Form()->cxButton1->click();
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QVERIFY(!prompts.Texts().contains("备份成功！"));
        QVERIFY(dialog.isVisible());
    }

    // A backup that cannot be made says so, leaves an earlier file of its name as it was and
    // leaves no temporary file behind; the database stays whole.
    void backupFailureKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        // Each row pairs a way to make the backup fail with the reason its message must name.
        QTest::newRow("database locked by another program") << "locked" << "数据库正被其他程序使用，请稍后再试。";
        QTest::newRow("disk full") << "full" << "数据没有保存。";
    }
    void backupFailureKeepsTheEarlierFile()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        QTemporaryDir target;
        TbakDB dialog;
        dialog.show();
        prompts.choices.push_back(target.path());
        dialog.Form()->edtpath->Button()->click();
        const QString path = dialog.Form()->edtpath->text();
        WriteFile(path, "an earlier backup");

        // `other` stays unopened for the "full" row. It is only checked with Connected() after the
        // click.
        Connection other;
        std::unique_ptr<FileSizeLimit> limit;
        if (fault == "locked") {
            other.Open(folder.File("tarvik.mdb"));
            // An exclusive transaction holding an uncommitted insert keeps the program's
            // connection from reading. The busy timeout of 50 ms makes the backup give up quickly.
            other.Execute("BEGIN EXCLUSIVE");
            other.Execute("insert into Dep(PID,Caption) values(1,'写了一半')");
            sqlite3_busy_timeout(DM->AdoConn.Handle(), 50);
        } else {
            // For "full" a FileSizeLimit of 8192 bytes stands for the full disk while it exists.
            limit = std::make_unique<FileSizeLimit>(8192);
        }
        dialog.Form()->cxButton1->click();
        // The limit is dropped and the other transaction rolled back before the checks. The checks
        // can then read and write again, and the half-written department never lands.
        limit.reset();
        if (other.Connected()) other.RollbackTrans();

        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QVERIFY2(prompts.LastText().startsWith("备份数据库失败：") && prompts.LastText().contains(reason), qPrintable(prompts.LastText()));
        QVERIFY(dialog.isVisible());
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("an earlier backup"));
        // Hidden files are listed too. The earlier backup must be the only file there, with no
        // temporary file beside it.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
        // The program's own database must still pass the integrity check after the failed backup.
        QCOMPARE(folder.Scalar("PRAGMA integrity_check"), QStringLiteral("ok"));
    }

    void leftoversOfAnInterruptedRunGoAtTheNextStart()
    {
        TestAppFolder folder(false);
        // 999999999 lies far above the Linux pid ceiling, so no running process can have it.
        const QString dead = QStringLiteral("999999999");
        // An earlier run named by the starting program's own pid has gone as well.
        const QString own = QString::number(QCoreApplication::applicationPid());
        const QStringList leftovers = {"tarvik.mdb." + dead + ".restoring", "tarvik.mdb." + dead + ".restoring-journal",
                                       "BakDB/mhdb20240101120000.bak." + dead + ".part", "tarvik.mdb." + own + ".restoring"};
        // Kept files are a finished backup and a file that carries a pid but none of the temporary
        // suffixes. Only the temporary suffixes mark a file for removal.
        const QStringList kept = {"BakDB/mhdb20240101120000.bak", "BakDB/notes." + dead + ".txt"};
        for (const QString& file : leftovers + kept) WriteFile(folder.File(file), "x");
        // The global DM points at this local module only while DataModuleCreate runs. It is
        // cleared afterwards so it never points at `dm` once `dm` is gone.
        TDM dm;
        DM = &dm;
        dm.DataModuleCreate();
        DM = nullptr;
        for (const QString& file : leftovers) QVERIFY2(!QFile::exists(folder.File(file)), qPrintable(file));
        for (const QString& file : kept) QVERIFY2(QFile::exists(folder.File(file)), qPrintable(file));
    }

    // ---- restore

    void restoreBringsTheBackupBackUnderTheOpenProgram()
    {
        MainWindowFixture f;
        const QString backup = f.folder.File("BakDB/20240326091502.bak");
        // The backup holds the fixture's assets. The deletion and the extra operator 09 that
        // follow are what the restore must undo.
        DatabaseFile::Backup(DM->AdoConn, backup);
        f.folder.Exec({"delete from Asset", "insert into InSys(FCode,FName,FWord) values('09','后加','p')"});
        // The main window is refreshed by hand, so its empty list shows what it held before the
        // restore.
        f.form->RefreshAssetList();
        QVERIFY(f.Codes().isEmpty());
        // The database is the owner's alone; the chosen file is readable by all.
        QVERIFY(QFile::setPermissions(f.folder.File("tarvik.mdb"), QFile::ReadOwner | QFile::WriteOwner));
        // The backup is readable by all. The checks below expect the restored database and the
        // safety copy to keep the owner-only 0600 instead.
        QVERIFY(QFile::setPermissions(backup, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

        TRestoreDB dialog;
        dialog.show();
        // Queued before the browse click, so the file dialog answers with the backup.
        f.prompts.choices.push_back(backup);
        dialog.Form()->edtPath->Button()->click();
        QCOMPARE(dialog.Form()->edtPath->text(), backup);
        dialog.Form()->cxButton1->click();

        const QStringList copies = SafetyCopies(f.folder);
        QCOMPARE(copies.size(), 1);
        const QString safety = f.folder.File("BakDB/" + copies[0]);
        // One success message, holding the path of the only before-restore copy. The safety copy
        // is made on every restore.
        QCOMPARE(f.prompts.Texts(), QStringList{"还原数据库成功！\n原数据库已备份到：" + safety});
        QVERIFY(!dialog.isVisible());
        // Six rows are counted in the table, while the main window lists five codes.
        QCOMPARE(f.folder.Scalar("select count(*) from Asset"), QStringLiteral("6"));
        QCOMPARE(f.folder.Scalar("select count(*) from InSys where FCode='09'"), QStringLiteral("0"));
        QCOMPARE(f.Codes(), (QStringList{"00001", "00002", "00003", "00004", "00005"}));  // the main window reloaded
        // After the swap the connection is on the database's own path, not on a staged copy.
        QCOMPARE(DM->AdoConn.Path(), f.folder.File("tarvik.mdb"));
        QVERIFY(ExecSQL("insert into InSys(FCode,FName,FWord) values('10','新','p')"));
        QCOMPARE(f.folder.Scalar("select FName from InSys where FCode='10'"), QStringLiteral("新"));

        QCOMPARE(Mode(f.folder.File("tarvik.mdb")), 0600);
        QCOMPARE(Mode(safety), 0600);
        // The safety copy holds the state just before the restore: no assets and operator 09.
        QCOMPARE(ScalarIn(safety, "select count(*) from Asset"), QStringLiteral("0"));
        QCOMPARE(ScalarIn(safety, "select FName from InSys where FCode='09'"), QStringLiteral("后加"));
        QVERIFY(TempFilesIn(f.folder.Path()).isEmpty());
        QCOMPARE(f.prompts.messages.size(), 1);  // nothing else went wrong on the way
    }

    void restoreRefusesWhatIsNoBackupOfThisProgram_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");  // what the refusal names
        // An empty reason matches any text, so these rows check only the common opening of the
        // refusal.
        QTest::newRow("text file") << "text" << "";
        QTest::newRow("empty file") << "empty"
                                    << "chosen.bak”不是本程序的数据库";
        QTest::newRow("foreign database") << "foreign"
                                          << "chosen.bak”不是本程序的数据库";
        QTest::newRow("damaged backup") << "damaged" << "";
        QTest::newRow("missing file") << "missing" << "";
        QTest::newRow("rows that fail the integrity check") << "integrity" << "完整性检查";
        QTest::newRow("a column missing") << "column" << "remark";
        QTest::newRow("an older version the upgrade cannot take") << "upgrade" << "zcImage";
        QTest::newRow("the program's view defined otherwise") << "view"
                                                              << "文件中的视图“SearchAssetLend”与本程序的定义不同";
    }
    void restoreRefusesWhatIsNoBackupOfThisProgram()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        folder.Exec("insert into Asset(zcCode,zcName) values('00001','桌子')");
        // For the "missing" row nothing is written, so the path names no file.
        QString file = folder.File("BakDB/chosen.bak");
        // Opens, has every table and column, but holds a name longer than its column: only
        // SQLite's integrity check finds it.
        if (kind == "integrity")
            file = ChangedBackup(folder, "chosen.bak",
                                 {"PRAGMA ignore_check_constraints = 1", "update Asset set zcName='" + QString(60, u'长') + "'"});
        if (kind == "column") file = ChangedBackup(folder, "chosen.bak", {"ALTER TABLE attachAsset DROP COLUMN remark"});
        // Dropping zcImage and setting user_version 1 makes the file look old enough to upgrade.
        // The refusal must then name zcImage.
        if (kind == "upgrade") file = ChangedBackup(folder, "chosen.bak", {"DROP TABLE zcImage", "PRAGMA user_version = 1"});
        if (kind == "view")
            file = ChangedBackup(folder, "chosen.bak",
                                 {"drop view SearchAssetLend", "create view SearchAssetLend as select * from LendAsset where 0"});
        if (kind == "text") WriteFile(file, "这不是数据库\n");
        if (kind == "empty") WriteFile(file, QByteArray());
        if (kind == "foreign") {
            const QString script = folder.File("foreign.sql");
            WriteFile(script, "create table Foo(x); insert into Foo values(1);");
            // The created file is a valid SQLite database, but its only table is Foo.
            DatabaseFile::Create(file, {script});
        }
        if (kind == "damaged") {
            DatabaseFile::Backup(DM->AdoConn, file);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The copy must be over 12 pages of 4096 bytes. Six pages from offset 24576 are
            // overwritten with 0xAB, up to byte 49151, so the damage stays inside the file.
            QVERIFY(f.size() > 12 * 4096);
            f.seek(6 * 4096);
            f.write(QByteArray(6 * 4096, '\xAB'));
        }

        // The file list and the database bytes are snapshots. The checks below prove the refusal
        // added, removed and changed nothing.
        const QStringList filesBefore = FilesOf(folder);
        const QByteArray database = ReadFile(folder.File("tarvik.mdb"));
        TRestoreDB dialog;
        dialog.show();
        prompts.choices.push_back(file);
        dialog.Form()->edtPath->Button()->click();
        dialog.Form()->cxButton1->click();

        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.LastText().startsWith("所选文件不是本系统有效的数据库备份，未还原："), qPrintable(prompts.LastText()));
        QVERIFY2(prompts.LastText().contains(reason, Qt::CaseInsensitive), qPrintable(prompts.LastText()));
        QVERIFY2(!prompts.LastText().contains(".restoring"), qPrintable(prompts.LastText()));  // never the staged copy
        QVERIFY(dialog.isVisible());
        // No file came or went in the program folder or in BakDB.
        QCOMPARE(FilesOf(folder), filesBefore);
        QCOMPARE(ReadFile(folder.File("tarvik.mdb")), database);
        QVERIFY(SafetyCopies(folder).isEmpty());
        QVERIFY(TempFilesIn(folder.Path()).isEmpty());
        QCOMPARE(folder.Scalar("select zcName from Asset"), QStringLiteral("桌子"));
        // The connection still writes, and the database still passes the integrity check.
        QVERIFY(ExecSQL("insert into InSys(FCode,FName,FWord) values('10','新','p')"));
        QCOMPARE(folder.Scalar("PRAGMA integrity_check"), QStringLiteral("ok"));
    }

    // The two steps that could lose the database: the swap's rename fails (the staged copy has
    // gone), or the swapped-in file cannot be opened (it is damaged). Either way the database in
    // use stays or comes back, the connection works, and nothing temporary is left.
    void restoreFailureInTheSwapKeepsTheDatabase_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("rename fails") << "rename" << "无法替换数据库文件";
        QTest::newRow("reopen fails") << "reopen" << "还原后的数据库无法打开，已放回原数据库";
    }
    void restoreFailureInTheSwapKeepsTheDatabase()
    {
        QFETCH(QString, step);
        QFETCH(QString, message);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        folder.Exec("insert into Asset(zcCode,zcName) values('00001','桌子')");
        // The backup has no assets. The live database then holds 00001 and 00002, so "桌子,椅子"
        // afterwards shows the database in use was kept or put back.
        const QString backup = ChangedBackup(folder, "20240101120000.bak", {"delete from Asset"});
        folder.Exec("insert into Asset(zcCode,zcName) values('00002','椅子')");
        const QString database = folder.File("tarvik.mdb");
        QStringList staged;
        SwapHookGuard hook([&](const QString& at) {
            // The staged names are recorded at "rename" for both rows, before the row's step
            // decides whether to interfere.
            if (at == "rename") staged = QDir(folder.Path()).entryList({"tarvik.mdb.*.restoring"}, QDir::Files);
            if (at != step) return;
            // Removing the staged copy leaves the rename nothing to move.
            if (at == "rename") QFile::remove(folder.File(staged.value(0)));
            // 8192 bytes of 0xAB over the swapped-in database make it impossible to open, which
            // forces the way back.
            if (at == "reopen") WriteFile(database, QByteArray(8192, '\xAB'));
        });

        TRestoreDB dialog;
        dialog.show();
        // The path is set directly, without the browse button and its queued choice.
        dialog.Form()->edtPath->setText(backup);
        dialog.Form()->cxButton1->click();

        // The staged copy is named by this run and is never offered as a backup.
        QCOMPARE(staged, QStringList{"tarvik.mdb." + RunFile::Name() + ".restoring"});
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QVERIFY2(prompts.LastText().contains(message), qPrintable(prompts.LastText()));
        QVERIFY(dialog.isVisible());
        QVERIFY(DM->AdoConn.Connected());
        QCOMPARE(DM->AdoConn.Path(), database);
        // Ordered by zcCode, 00001 then 00002, so the two names appear in that order.
        QCOMPARE(folder.Scalar("select group_concat(zcName) from (select zcName from Asset order by zcCode)"), QStringLiteral("桌子,椅子"));
        QVERIFY(ExecSQL("insert into Dep(PID,Caption) values(1,'还能写')"));
        QCOMPARE(folder.Scalar("PRAGMA integrity_check"), QStringLiteral("ok"));
        QVERIFY(TempFilesIn(folder.Path()).isEmpty());
    }

    // The final rename fails with the staged copy still there (something took the database's
    // name): the staged copy goes too, nothing of the restore is left in the program folder.
    void aFailedFinalRenameLeavesNoStagedCopy()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        const QString backup = ChangedBackup(folder, "20240101120000.bak", {"delete from Asset"});
        const QString database = folder.File("tarvik.mdb");
        const QString moved = folder.File("moved.mdb");
        SwapHookGuard hook([&](const QString& at) {
            if (at != "rename") return;
            // At the rename step the database is moved aside. A folder then takes its name, so the
            // restore's final rename cannot put a file there.
            QVERIFY(QFile::rename(database, moved));
            WriteFile(database + "/in the way", "x");  // a folder of that name takes no file
        });
        // Runs however the test ends: the folder goes and the moved database returns to its name.
        const auto putBack = qScopeGuard([&] {
            QDir(database).removeRecursively();
            QFile::rename(moved, database);
        });

        TRestoreDB dialog;
        dialog.show();
        dialog.Form()->edtPath->setText(backup);
        dialog.Form()->cxButton1->click();

        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QVERIFY(dialog.isVisible());
        QVERIFY(QFileInfo(database).isDir());  // the rename did fail
        // The pattern also catches a staged copy's journal, and Hidden is included, so no file of
        // the restore is left anywhere in the folder.
        QCOMPARE(QDir(folder.Path()).entryList({"*.restoring*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A backup made by an earlier version passes through the upgrade steps on its way in.
    void restoreUpgradesAnOlderBackup()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        const QString backup = ChangedBackup(
            folder, "old.bak",
            {"DROP INDEX uxInSys_FCode", "update InSys set FWord='admin'",
             "insert into InSys(FCode,FName,FWord) values('01','重名','pw')", "PRAGMA user_version = 0"});
        TRestoreDB dialog;
        dialog.show();
        dialog.Form()->edtPath->setText(backup);
        dialog.Form()->cxButton1->click();
        QCOMPARE(prompts.messages.size(), 2);
        QVERIFY(prompts.messages[0].text.startsWith("还原数据库成功！\n原数据库已备份到："));
        // The second message lists the duplicate operator code and the code it was given.
        QCOMPARE(prompts.messages[1].text, QStringLiteral("以下操作员编号重复，已改为：01（重名）→02"));
        QCOMPARE(SchemaUpgrade::FileVersion(DM->AdoConn), SchemaUpgrade::CurrentVersion());
        // After the upgrade the stored passwords must match as hashes. Operator 02 is expected to
        // match "PW", though its row was inserted with 'pw'.
        QVERIFY(PasswordHash::Matches("admin", folder.Scalar("select FWord from InSys where FCode='01'")));
        QVERIFY(PasswordHash::Matches("PW", folder.Scalar("select FWord from InSys where FCode='02'")));
        QVERIFY(QDir(folder.File("BakDB")).entryList({"mhdb*"}, QDir::Files).isEmpty());  // the staged copy needs no copy of its own
    }

    // What a backup holds of its own comes along but never acts: a stored trigger runs neither in
    // the upgrade steps nor at a later save, and the file's own views and indexes stay.
    void aRestoredFileBringsNoActionsOfItsOwn_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("own");  // an object of the file's that the restore keeps
        QTest::newRow("a trigger on saving an asset")
            << QStringList{"create trigger Wipe after update on Asset begin delete from zcImage; end"} << "Wipe";
        QTest::newRow("a trigger on a table the upgrade steps update")
            << QStringList{"create trigger Wipe after update on InSys begin delete from Asset; delete from zcImage; end",
                           "PRAGMA user_version = 2"}
            << "Wipe";
        QTest::newRow("a view and an index")
            << QStringList{"create view Own as select zcCode from Asset", "create index ixOwn on Asset(zcName)"} << "ixOwn";
    }
    void aRestoredFileBringsNoActionsOfItsOwn()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, own);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // Three assets, each with a picture row, so a trigger that ran would show as fewer than 3
        // rows.
        for (const QString code : {"00001", "00002", "00003"})
            folder.Exec(
                {"insert into Asset(zcCode,zcName) values('" + code + "','桌子')",
                 "insert into zcImage(zcCode,Ext,ImgName,ImgPath) values('" + code + "','.jpg','a.jpg','Images\\" + code + "')"});
        const QString backup = ChangedBackup(folder, "own.bak", changes);
        // The live tables are emptied, so the counts of 3 afterwards can only come from the
        // restored file.
        folder.Exec({"delete from Asset", "delete from zcImage"});

        TRestoreDB dialog;
        dialog.show();
        dialog.Form()->edtPath->setText(backup);
        dialog.Form()->cxButton1->click();

        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.LastText().startsWith("还原数据库成功！"), qPrintable(prompts.LastText()));
        QCOMPARE(SchemaUpgrade::FileVersion(DM->AdoConn), SchemaUpgrade::CurrentVersion());
        // These saves are exactly what the triggers listen for. The unchanged counts show no
        // trigger ran.
        QVERIFY(ExecSQL("update Asset set zcName='椅子' where zcCode='00001'"));
        QVERIFY(ExecSQL("update InSys set FName=FName"));
        QCOMPARE(folder.Scalar("select count(*) from Asset"), QStringLiteral("3"));
        QCOMPARE(folder.Scalar("select count(*) from zcImage"), QStringLiteral("3"));
        // The file's own object is still in sqlite_master after the restore.
        QCOMPARE(folder.Scalar("select count(*) from sqlite_master where name='" + own + "'"), QStringLiteral("1"));
    }

    // A database that is a relative symbolic link to a file elsewhere, also on another file system:
    // the restored data go into that file with its permissions, and the link stays a link.
    void restoreIntoALinkedDatabase_data() { LinkedTargets(); }
    void restoreIntoALinkedDatabase()
    {
        QFETCH(QString, where);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        folder.Exec("insert into Asset(zcCode,zcName) values('00001','桌子')");
        // An empty change list gives a plain backup holding asset 00001. The live data are then
        // changed to 00002.
        const QString backup = ChangedBackup(folder, "linked.bak", {});
        folder.Exec({"delete from Asset", "insert into Asset(zcCode,zcName) values('00002','椅子')"});
        LinkedDatabase linked(folder, where);
        // A failure inside LinkedDatabase has already been recorded. Going on would only add
        // failures on an unfinished setup.
        if (QTest::currentTestFailed()) return;
        if (linked.target.isEmpty()) QSKIP("no other file system to link to");
        // 0640 on the real file must survive the restore, as the Mode check below shows.
        QVERIFY(QFile::setPermissions(linked.target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

        TRestoreDB dialog;
        dialog.show();
        dialog.Form()->edtPath->setText(backup);
        dialog.Form()->cxButton1->click();

        QVERIFY2(prompts.LastText().startsWith("还原数据库成功！"), qPrintable(prompts.LastText()));
        // The link still holds the same relative text, so it was not replaced by a file.
        QCOMPARE(LinkText(linked.link), linked.linkText);
        QCOMPARE(ScalarIn(linked.target, "select group_concat(zcCode) from Asset"), QStringLiteral("00001"));
        QCOMPARE(Mode(linked.target), 0640);
        QCOMPARE(DM->AdoConn.Path(), linked.link);
        QVERIFY(ExecSQL("insert into Dep(PID,Caption) values(1,'还能写')"));
        QCOMPARE(ScalarIn(linked.target, "select count(*) from Dep where Caption='还能写'"), QStringLiteral("1"));
        const QStringList copies = SafetyCopies(folder);
        QCOMPARE(copies.size(), 1);
        // The safety copy holds 00002, the state just before the restore.
        QCOMPARE(ScalarIn(folder.File("BakDB/" + copies[0]), "select group_concat(zcCode) from Asset"), QStringLiteral("00002"));
        // Neither the real file's folder nor the program folder keeps a temporary file.
        QCOMPARE(TempFilesIn(QFileInfo(linked.target).absolutePath()), QStringList());
        QCOMPARE(TempFilesIn(folder.Path()), QStringList());
    }

    // A restore killed between its copy and the rename leaves the copy beside the linked file;
    // the next start (a run of its own: the killed one's has gone) removes it, and the data stay
    // as they were.
    void aKilledRestoreLeavesNoCopyBesideTheLinkedFile_data() { LinkedTargets(); }
    void aKilledRestoreLeavesNoCopyBesideTheLinkedFile()
    {
        QFETCH(QString, where);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // The backup holds 00001, which the live database lacks. Finding none afterwards shows the
        // killed restore changed nothing.
        const QString backup = ChangedBackup(folder, "linked.bak", {"insert into Asset(zcCode,zcName) values('00001','桌子')"});
        LinkedDatabase linked(folder, where);
        if (QTest::currentTestFailed()) return;
        if (linked.target.isEmpty()) QSKIP("no other file system to link to");
        const QString targetFolder = QFileInfo(linked.target).absolutePath();

        const pid_t child = fork();
        if (child == 0) {
            // Only the child gets this hook, so the parent's restores are not affected.
            TRestoreDB::SwapHook() = [](const QString& at) {
                if (at == "rename") _exit(3);
            };
            DM->AdoConn.Open(linked.link);  // a connection of its own
            // Exceptions are swallowed, so any other end leads to _exit(0). The parent can then
            // tell that apart from the kill at "rename" (3).
            try {
                TRestoreDB::RestoreDatabase(backup);
            } catch (...) {
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        QCOMPARE(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3);
        // Exactly one temporary file was left beside the linked file when the child was killed.
        QCOMPARE(TempFilesIn(targetFolder).size(), 1);  // what the kill left

        // A second module stands for the next start. DM points at it only for DataModuleCreate and
        // is then set back to the running module.
        TDM* const running = DM;
        {
            TDM next;
            DM = &next;
            next.DataModuleCreate();
            QVERIFY(next.AdoConn.Connected());
        }
        DM = running;
        QCOMPARE(TempFilesIn(targetFolder), QStringList());
        QCOMPARE(LinkText(linked.link), linked.linkText);
        QCOMPARE(ScalarIn(linked.target, "select count(*) from Asset where zcCode='00001'"), QStringLiteral("0"));
    }

    // The chosen backup is only read: a WAL-mode file keeps its bytes and those of its "-wal",
    // while the rows that only the "-wal" holds come back with the rest.
    void restoreReadsTheChosenFileWithoutChangingIt()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        const QString live = folder.File("live.bak");
        const QString chosen = folder.File("BakDB/wal.bak");
        DatabaseFile::Backup(DM->AdoConn, live);
        // A writer that never checkpoints: the new row stays in the "-wal" while the files are copied.
        sqlite3* writer = nullptr;
        QCOMPARE(sqlite3_open(live.toUtf8().constData(), &writer), SQLITE_OK);
        // wal_autocheckpoint=0 keeps the inserted row in the "-wal" instead of moving it into the
        // main file.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0",
                                "insert into Asset(zcCode,zcName) values('00077','只在日志中')"})
            QCOMPARE(sqlite3_exec(writer, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // Both files are copied while the writer is still open. Closing the last connection would
        // checkpoint the WAL and remove it.
        const bool copied = QFile::copy(live, chosen) && QFile::copy(live + "-wal", chosen + "-wal");
        sqlite3_close(writer);
        QVERIFY(copied);
        const QByteArray file = ReadFile(chosen), wal = ReadFile(chosen + "-wal");
        QVERIFY(wal.size() > 0);

        TRestoreDB dialog;
        dialog.show();
        dialog.Form()->edtPath->setText(chosen);
        dialog.Form()->cxButton1->click();

        QVERIFY2(prompts.LastText().startsWith("还原数据库成功！"), qPrintable(prompts.LastText()));
        QCOMPARE(folder.Scalar("select zcName from Asset where zcCode='00077'"), QStringLiteral("只在日志中"));
        QCOMPARE(ReadFile(chosen), file);
        QCOMPARE(ReadFile(chosen + "-wal"), wal);
        // Reading the chosen file must not create a "-shm" beside it.
        QVERIFY(!QFile::exists(chosen + "-shm"));
        // The restored database uses the usual rollback journal, not WAL.
        QCOMPARE(folder.Scalar("PRAGMA journal_mode"), QStringLiteral("delete"));
    }

    // A backup that a killed program left with a change unfinished: where it may be written, the
    // change is undone and what was committed is restored; else the refusal says what is missing,
    // not that the file is no backup, and both files stay as they are.
    void restoreUndoesOrNamesAnUnfinishedChange_data()
    {
        QTest::addColumn<QString>("readOnly");
        // An empty string means nothing is made read-only.
        QTest::newRow("writable") << "";
        QTest::newRow("read-only file") << "file";
        QTest::newRow("read-only folder") << "folder";
    }
    void restoreUndoesOrNamesAnUnfinishedChange()
    {
        QFETCH(QString, readOnly);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        folder.Exec("insert into Asset(zcCode,zcName) values('00001','桌子')");
        const QString media = folder.File("media");
        QVERIFY(QDir().mkpath(media));
        const QString chosen = media + "/unfinished.bak";
        DatabaseFile::Backup(DM->AdoConn, chosen);
        // The chosen backup is left with a "-journal" of an unfinished change, read into `journal`
        // below.
        TestAppFolder::LeaveUnfinishedChange(chosen);
        folder.Exec("delete from Asset");
        const QByteArray file = ReadFile(chosen), journal = ReadFile(chosen + "-journal");
        const QFile::Permissions mediaPermissions = QFile::permissions(media);
        // Puts back the folder's permissions however the test ends.
        const auto restorePermissions = qScopeGuard([&] { QFile::setPermissions(media, mediaPermissions); });
        if (readOnly == "file") QVERIFY(QFile::setPermissions(chosen, QFile::ReadOwner | QFile::ReadGroup));
        // Read and search only: no journal can be written or deleted in the folder.
        if (readOnly == "folder") QVERIFY(QFile::setPermissions(media, QFile::ReadOwner | QFile::ExeOwner));

        TRestoreDB dialog;
        dialog.show();
        dialog.Form()->edtPath->setText(chosen);
        dialog.Form()->cxButton1->click();

        if (readOnly.isEmpty()) {
            QVERIFY2(prompts.LastText().startsWith("还原数据库成功！"), qPrintable(prompts.LastText()));
            QCOMPARE(folder.Scalar("select group_concat(zcName) from Asset"), QStringLiteral("桌子"));
            // The table the unfinished change was making is gone, so the change was rolled back
            // rather than kept.
            QCOMPARE(folder.Scalar("select count(*) from sqlite_master where name = 'Unfinished'"), QStringLiteral("0"));
            QVERIFY(!QFile::exists(chosen + "-journal"));
            return;
        }
        // The refusal names the file in native separators and asks for write access to the file
        // and its folder.
        QCOMPARE(prompts.Texts(), QStringList{"所选文件“" + QDir::toNativeSeparators(chosen) +
                                              "”留有未完成的修改，须先撤销才能还原，撤销需要写入该文件及其所在文件夹的权限。未还原。"});
        QVERIFY(dialog.isVisible());
        QCOMPARE(ReadFile(chosen), file);
        QCOMPARE(ReadFile(chosen + "-journal"), journal);
        QVERIFY(SafetyCopies(folder).isEmpty());
        // The live database was emptied before the click and still is, so nothing was restored.
        QCOMPARE(folder.Scalar("select count(*) from Asset"), QStringLiteral("0"));
    }

    // A backup of a later version is refused in a sentence of its own, and leaves nothing behind.
    void restoreRefusesALaterVersionsBackup_data()
    {
        QTest::addColumn<int>("version");
        // Both the version just after the current one and one far beyond it must be refused.
        QTest::newRow("the next version") << SchemaUpgrade::CurrentVersion() + 1;
        QTest::newRow("far later") << 99;
    }
    void restoreRefusesALaterVersionsBackup()
    {
        QFETCH(int, version);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        folder.Exec("insert into Asset(zcCode,zcName) values('00001','桌子')");
        const QString chosen =
            ChangedBackup(folder, "newer.bak", {"delete from Asset", QStringLiteral("PRAGMA user_version = %1").arg(version)});
        const QStringList before = FilesOf(folder);
        const QByteArray file = ReadFile(chosen);

        TRestoreDB dialog;
        dialog.show();
        dialog.Form()->edtPath->setText(chosen);
        dialog.Form()->cxButton1->click();

        QCOMPARE(prompts.Texts(), QStringList{"该备份由较新版本的程序创建，不能还原。"});
        QVERIFY(dialog.isVisible());
        QCOMPARE(FilesOf(folder), before);
        QCOMPARE(ReadFile(chosen), file);
        QVERIFY(folder.Scalar("select count(*) from Asset") != "0");
        // The connection's schema version stays the current one.
        QCOMPARE(SchemaUpgrade::FileVersion(DM->AdoConn), SchemaUpgrade::CurrentVersion());
    }

    // A restore that cannot make a copy says which one: the copy of the chosen file in the
    // program folder (a full disk), or the copy of the current database in "BakDB".
    void aFailedCopySaysWhichCopyFailed_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("full disk") << "full" << "无法在程序文件夹中复制所选的备份文件，未还原：";
        QTest::newRow("no BakDB folder") << "BakDB" << "无法在“BakDB”中保存当前数据库的副本，未还原：";
    }
    void aFailedCopySaysWhichCopyFailed()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        folder.Exec("insert into Asset(zcCode,zcName) values('00001','桌子')");
        const QString chosen = ChangedBackup(folder, "20240101120000.bak", {"delete from Asset"});
        // The chosen file is moved out of BakDB, so replacing BakDB with a file below cannot take
        // it along.
        QVERIFY(QFile::rename(chosen, folder.File("chosen.bak")));
        if (fault == "BakDB") {
            QVERIFY(QDir(folder.File("BakDB")).removeRecursively());
            // A plain file named BakDB leaves no folder for the safety copy.
            WriteFile(folder.File("BakDB"), "a file where the backup folder should be");
        }
        const QStringList before = FilesOf(folder);

        TRestoreDB dialog;
        dialog.show();
        dialog.Form()->edtPath->setText(folder.File("chosen.bak"));
        {
            // For "full" the limit exists only while the click runs and is gone before the checks
            // write again.
            std::unique_ptr<FileSizeLimit> full;
            if (fault == "full") full = std::make_unique<FileSizeLimit>(8192);
            dialog.Form()->cxButton1->click();
        }

        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QVERIFY2(prompts.LastText().startsWith(message), qPrintable(prompts.LastText()));
        // The message must not use the backup dialog's failure wording.
        QVERIFY2(!prompts.LastText().contains("备份数据库失败"), qPrintable(prompts.LastText()));
        QVERIFY(dialog.isVisible());
        QCOMPARE(FilesOf(folder), before);
        QVERIFY(folder.Scalar("select count(*) from Asset") != "0");
        QVERIFY(ExecSQL("insert into Dep(PID,Caption) values(1,'还能写')"));
    }

    // The copies of one operation share its stamp, and two operations in one second share it too:
    // each copy gets a name of its own and the earlier ones stay as they were.
    void safetyCopiesNeverOverwriteEachOther()
    {
        TestAppFolder folder;
        QStringList names, counts;
        for (int copy = 0; copy < 3; ++copy) {
            folder.Exec("insert into Dep(PID,Caption) values(1,'部门')");
            counts << folder.Scalar("select count(*) from Dep");
            // The same stamp is used three times. The names get "-1" and "-2" so no copy takes an
            // earlier one's name.
            names << QFileInfo(SafetyCopy::Make(DM->AdoConn, "before-restore", "20240101120000")).fileName();
        }
        QCOMPARE(names, (QStringList{"before-restore-20240101120000.bak", "before-restore-20240101120000-1.bak",
                                     "before-restore-20240101120000-2.bak"}));
        for (int copy = 0; copy < 3; ++copy)
            QCOMPARE(ScalarIn(folder.File("BakDB/" + names[copy]), "select count(*) from Dep"), counts[copy]);
    }

    void restoreWithoutPath()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TRestoreDB dialog;
        dialog.show();
        dialog.Form()->cxButton1->click();
        QCOMPARE(prompts.Texts(), QStringList{"请选择要还原的数据库文件"});
        QVERIFY(dialog.isVisible());
    }

    // ---- initialisation

    void itemsAsListed()
    {
        TestAppFolder folder;
        TSysInit dialog;
        QStringList texts;
        for (int i = 0; i < dialog.Form()->CheckListBox1->count(); ++i) {
            texts << dialog.Form()->CheckListBox1->item(i)->text();
            // Every item starts unticked.
            QCOMPARE(dialog.Form()->CheckListBox1->item(i)->checkState(), Qt::Unchecked);
        }
        // The texts must match exactly, including the two trailing spaces on the first seven.
        QCOMPARE(texts, (QStringList{"01初始化资产信息  ", "02初始化资产清理信息  ", "03初始化资产借出信息  ",
                                     "04初始化资产借出归还信息  ", "05初始化资产转移信息  ", "06初始化资产维修信息  ",
                                     "07初始化资产分类信息  ", "08初始化部门及人员信息"}));
    }

    void eachGroupEmptiesItsTablesOnly_data()
    {
        QTest::addColumn<int>("item");
        // An entry "Dep=2:1,2" means Dep keeps two rows, with rowids 1 and 2.
        QTest::addColumn<QStringList>("emptied");  // table=what remains ("count:rowids")
        QTest::addColumn<bool>("pictures");
        QTest::newRow("01 assets") << 0 << QStringList{"Asset=0:", "attachAsset=0:", "zcImage=0:"} << true;
        QTest::newRow("02 disposals") << 1 << QStringList{"ClearAsset=0:"} << false;
        QTest::newRow("03 loans") << 2 << QStringList{"LendAsset=0:"} << false;
        QTest::newRow("04 returns") << 3 << QStringList{"BackAsset=0:"} << false;
        QTest::newRow("05 transfers") << 4 << QStringList{"MoveAsset=0:"} << false;
        QTest::newRow("06 repairs") << 5 << QStringList{"wxAsset=0:"} << false;
        // Categories keep one row, rowid 1. Departments keep rowids 1 and 2, and Employee is
        // emptied.
        QTest::newRow("07 categories") << 6 << QStringList{"AssetType=1:1"} << false;
        QTest::newRow("08 departments") << 7 << QStringList{"Dep=2:1,2", "Employee=0:"} << false;
    }
    void eachGroupEmptiesItsTablesOnly()
    {
        QFETCH(int, item);
        QFETCH(QStringList, emptied);
        QFETCH(bool, pictures);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        QMap<QString, QString> expected = Contents(folder);
        // section splits at "=", so "Dep=2:1,2" replaces expected["Dep"] with "2:1,2". Every other
        // table must keep what it had.
        for (const QString& entry : emptied) expected[entry.section(u'=', 0, 0)] = entry.section(u'=', 1);

        // Taken before the initialisation, so the safety copy's assets can be compared with it.
        const QMap<QString, QString> before = Contents(folder);

        InitDialog init({item});
        const QStringList copies = SafetyCopies(folder, "before-init-*.bak");
        QCOMPARE(copies.size(), 1);
        const QString copy = folder.File("BakDB/" + copies[0]);
        QCOMPARE(prompts.Texts(), QStringList{"系统初始化完毕！\n原数据已备份到：" + copy});
        QVERIFY(!init.dialog.isVisible());
        QCOMPARE(Contents(folder), expected);
        // The way back: the data as they were, the pictures moved aside beside them.
        QCOMPARE(ScalarIn(copy, "select count(*) || ':' || ifnull(group_concat(rowid), '') from Asset"), before["Asset"]);
        QCOMPARE(QFile::exists(folder.File("Images/00001/a.jpg")), !pictures);
        QCOMPARE(QFile::exists(folder.File("Images/00002/sub/b.jpg")), !pictures);
        // "before-init-" is 12 characters, so the fourteen characters after it are the stamp that
        // also names the BakDB/Images-<stamp> folder.
        const QString stamp = copies[0].mid(QStringLiteral("before-init-").size(), 14);
        QCOMPARE(QFile::exists(folder.File("BakDB/Images-" + stamp + "/00002/sub/b.jpg")), pictures);
        // Images must still exist as a folder, even after its pictures were moved.
        QVERIFY(QFileInfo(folder.File("Images")).isDir());
    }

    void allGroupsLeaveRootsOperatorsDictionaryAndOrganisation()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        const QMap<QString, QString> before = Contents(folder);
        InitDialog init({0, 1, 2, 3, 4, 5, 6, 7});
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.LastText().startsWith("系统初始化完毕！\n原数据已备份到："));
        const QMap<QString, QString> after = Contents(folder);
        // All nine plain tables must be empty.
        for (const QString& table : InitTables.mid(0, 8) + QStringList{"Employee"}) QCOMPARE(after[table], QStringLiteral("0:"));
        QCOMPARE(after["AssetType"], QStringLiteral("1:1"));
        QCOMPARE(after["Dep"], QStringLiteral("2:1,2"));
        for (const QString& table : KeptTables) QCOMPARE(after[table], before[table]);
        // Every picture was moved out, and Images stays as an empty folder.
        QVERIFY(QDir(folder.File("Images")).isEmpty());
    }

    void nothingTickedChangesNothing()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        const QMap<QString, QString> before = Contents(folder);
        InitDialog init({});
        // With nothing ticked the dialog warns, stays open and changes no table.
        QCOMPARE(prompts.Texts(), QStringList{"请选择要初始化的项目！"});
        QVERIFY(init.dialog.isVisible());
        QCOMPARE(Contents(folder), before);
    }

    void aFailingStatementUndoesEveryGroupAndKeepsThePictures()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        // The trigger makes every delete on MoveAsset fail with the given message.
        folder.Exec("create trigger refuse before delete on MoveAsset begin select raise(abort, '拒绝'); end");
        const QMap<QString, QString> before = Contents(folder);
        // Groups 01 and 05 together: the failing delete in group 05 must also undo group 01.
        InitDialog init({0, 4});
        QCOMPARE(prompts.Texts(), QStringList{"SQL 提交错误！( 拒绝 )"});
        QVERIFY(init.dialog.isVisible());
        QCOMPARE(Contents(folder), before);
        QVERIFY(QFile::exists(folder.File("Images/00001/a.jpg")));
        // No pictures were moved aside, and no record of a move is left.
        QCOMPARE(QDir(folder.File("BakDB")).entryList({"Images-*"}, QDir::Dirs), QStringList{});
        QVERIFY(!QFile::exists(PicturesAside::RecordPath(folder.Path())));
    }

    void noSafetyCopyNoInitialisation()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        QVERIFY(QDir(folder.File("BakDB")).removeRecursively());
        // A plain file named BakDB makes the safety copy fail before anything is changed.
        WriteFile(folder.File("BakDB"), "a file where the backup folder should be");
        const QMap<QString, QString> before = Contents(folder);
        InitDialog init({0, 7});
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QVERIFY2(prompts.LastText().startsWith("备份原数据失败，系统没有初始化："), qPrintable(prompts.LastText()));
        QVERIFY(init.dialog.isVisible());
        QCOMPARE(Contents(folder), before);
        // The pictures are still in Images, since nothing ran after the failed copy.
        QVERIFY(QFile::exists(folder.File("Images/00002/sub/b.jpg")));
        QCOMPARE(folder.Scalar("PRAGMA integrity_check"), QStringLiteral("ok"));
    }

    // An initialisation of the register ended at each step, as a kill would end it: the next start
    // finds the assets with their pictures, or the assets deleted and the pictures kept in "BakDB";
    // never the assets without their pictures.
    void anInterruptedInitialisationIsMadeWholeAtTheNextStart_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("meanwhile");  // what changed before the next start
        QTest::addColumn<bool>("deleted");
        // The steps in order: copied, recorded, moved, deleted and done.
        QTest::newRow("after the safety copy") << "copied"
                                               << "" << false;
        QTest::newRow("after the record") << "recorded"
                                          << "" << false;
        QTest::newRow("after moving the pictures") << "moved"
                                                   << "" << false;
        QTest::newRow("moved, an empty Images made") << "moved"
                                                     << "empty Images" << false;
        // Picture rows without any asset are still a register that was not emptied.
        QTest::newRow("moved, only picture rows left") << "moved"
                                                       << "no assets" << false;
        QTest::newRow("after deleting") << "deleted"
                                        << "" << true;
        QTest::newRow("at the end") << "done"
                                    << "" << true;
    }
    void anInterruptedInitialisationIsMadeWholeAtTheNextStart()
    {
        QFETCH(QString, step);
        QFETCH(QString, meanwhile);
        QFETCH(bool, deleted);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        // Adds a picture row for asset 00001, which stays after the assets are deleted in the "no
        // assets" row.
        folder.Exec("insert into zcImage(zcCode,ImgName,ImgPath) values('00001','a.jpg','Images\\00001')");
        QCOMPARE(InitEndedAt(folder, step), 3);
        if (meanwhile == "empty Images") QVERIFY(QDir().mkpath(folder.File("Images")));
        if (meanwhile == "no assets") folder.Exec("delete from Asset");

        // DataModuleCreate on the existing module stands for the next start of the program.
        DM->DataModuleCreate();  // the next start
        QCOMPARE(prompts.Texts(), QStringList());
        QVERIFY(!QFile::exists(PicturesAside::RecordPath(folder.Path())));
        const QStringList aside = QDir(folder.File("BakDB")).entryList({"Images-*"}, QDir::Dirs);
        // FillEveryTable left two assets. They are gone if the initialisation reached deletion or
        // the test deleted them.
        QCOMPARE(folder.Scalar("select count(*) from Asset"), deleted || meanwhile == "no assets" ? "0" : "2");
        QCOMPARE(aside.size(), deleted ? 1 : 0);
        // Both pictures must be found in one place: the aside folder when the assets were deleted,
        // else Images.
        const QString pictures = deleted ? folder.File("BakDB/" + aside.value(0)) : folder.File("Images");
        QVERIFY(QFile::exists(pictures + "/00001/a.jpg"));
        QVERIFY(QFile::exists(pictures + "/00002/sub/b.jpg"));
        QVERIFY(QFileInfo(folder.File("Images")).isDir());
        QCOMPARE(folder.Scalar("PRAGMA integrity_check"), QStringLiteral("ok"));
    }

    // A copy of the program started while another initialises the register leaves the pictures
    // aside: it cannot tell a running initialisation from an ended one without the write lock.
    void aCopyStartedDuringTheInitialisationLeavesThePicturesAside()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        Connection second;
        // At "moved" a second connection runs the start-up resume as a starting copy would, while
        // the initialisation still holds the database.
        StepHookGuard hook([&](const QString& at) {
            if (at != "moved") return;
            second.Open(folder.File("tarvik.mdb"));
            PicturesAside::Resume(second, folder.Path());
        });
        InitDialog init({0});
        // Shows the hook ran, so the resume really happened during the initialisation.
        QVERIFY(second.Connected());
        const QStringList aside = QDir(folder.File("BakDB")).entryList({"Images-*"}, QDir::Dirs);
        QCOMPARE(aside.size(), 1);
        QVERIFY(QFile::exists(folder.File("BakDB/" + aside[0] + "/00001/a.jpg")));
        // Images must be left empty. The resume did not bring the pictures back.
        QCOMPARE(QDir(folder.File("Images")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.LastText().startsWith("系统初始化完毕！"), qPrintable(prompts.LastText()));
        QCOMPARE(folder.Scalar("select count(*) from Asset"), QStringLiteral("0"));
        QVERIFY(!QFile::exists(PicturesAside::RecordPath(folder.Path())));
    }

    // The initialisation takes the write lock before it copies, moves or deletes anything, waiting
    // for another copy of the program that holds it: a hold that ends while it waits lets it go
    // on; one that stays is told, and nothing is copied, moved or deleted.
    void initialisationWaitsForAnotherCopysWriteLock_data()
    {
        QTest::addColumn<bool>("released");
        QTest::newRow("released while waiting") << true;
        QTest::newRow("held throughout") << false;
    }
    void initialisationWaitsForAnotherCopysWriteLock()
    {
        QFETCH(bool, released);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        const QMap<QString, QString> before = Contents(folder);
        Connection other;
        other.Open(folder.File("tarvik.mdb"));
        // Shared with the busy handler through a pointer: the other copy's lock, whether it lets
        // go, and how often the handler was asked.
        struct Holder {
            std::optional<WriteLock> lock;
            bool letsGo;
            int waits = 0;
        } holder{std::nullopt, released};
        // Wait::Not takes the lock at once. Held() checks that it was taken before the
        // initialisation starts.
        holder.lock.emplace(other, WriteLock::Wait::Not);
        QVERIFY(holder.lock->Held());
        // The program's busy handler, asked once: the other copy lets go then, or it is waited for
        // in vain.
        sqlite3_busy_handler(
            DM->AdoConn.Handle(),
            [](void* data, int) {
                auto* h = static_cast<Holder*>(data);
                ++h->waits;
                if (h->letsGo) h->lock.reset();
                return h->letsGo ? 1 : 0;
            },
            &holder);
        // Setting a busy handler replaces the busy timeout. The guard sets the 5000 ms timeout
        // again when the test ends.
        const auto usualWait = qScopeGuard([] { sqlite3_busy_timeout(DM->AdoConn.Handle(), 5000); });

        InitDialog init({0, 4});
        // Exactly one wait: the initialisation met the lock once.
        QCOMPARE(holder.waits, 1);
        if (released) {
            QVERIFY2(prompts.LastText().startsWith("系统初始化完毕！"), qPrintable(prompts.LastText()));
            QCOMPARE(folder.Scalar("select count(*) from Asset"), QStringLiteral("0"));
            QCOMPARE(folder.Scalar("select count(*) from MoveAsset"), QStringLiteral("0"));
            return;
        }
        QCOMPARE(prompts.Texts(), QStringList{"SQL 提交错误！( 数据库正被其他程序使用，请稍后再试。（database is locked） )"});
        QVERIFY(init.dialog.isVisible());
        QCOMPARE(Contents(folder), before);
        // No safety copy exists, so the lock was asked for before anything was copied.
        QCOMPARE(SafetyCopies(folder, "before-init-*.bak"), QStringList());
        QVERIFY(QFile::exists(folder.File("Images/00001/a.jpg")));
        QCOMPARE(QDir(folder.File("BakDB")).entryList({"Images-*"}, QDir::Dirs), QStringList{});
    }

    // Pictures that another program moved away from where the initialisation put them are not
    // reported as kept there.
    void picturesMovedAwayMeanwhileAreNoSuccess()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        QString aside;
        StepHookGuard hook([&](const QString& at) {
            if (at != "deleted") return;
            // At "deleted" the aside folder is moved elsewhere. The final message must then name
            // its former path and not report success.
            aside = folder.File("BakDB/" + QDir(folder.File("BakDB")).entryList({"Images-*"}, QDir::Dirs).value(0));
            QVERIFY(QDir().rename(aside, folder.File("elsewhere")));
        });
        InitDialog init({0});
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QVERIFY2(prompts.LastText().contains(QDir::toNativeSeparators(aside)), qPrintable(prompts.LastText()));
        QVERIFY(!prompts.LastText().contains("系统初始化完毕"));
    }

    // When the pictures cannot go back at the start, the message says where they are, and the
    // record stays for the next start.
    void picturesThatCannotGoBackAreNamed()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        // The child stopped after the pictures were moved and before the assets were deleted.
        QCOMPARE(InitEndedAt(folder, "moved"), 3);
        // Images now holds a file added meanwhile, and the test expects the pictures not to go
        // back.
        WriteFile(folder.File("Images/00009/new.jpg"), "a picture added meanwhile");
        const QStringList aside = QDir(folder.File("BakDB")).entryList({"Images-*"}, QDir::Dirs);
        QCOMPARE(aside.size(), 1);

        DM->DataModuleCreate();
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.LastText().contains(QDir::toNativeSeparators(folder.File("BakDB/" + aside[0]))), qPrintable(prompts.LastText()));
        QVERIFY(QFile::exists(folder.File("BakDB/" + aside[0] + "/00001/a.jpg")));
        // The record stays, so the next start tries again. The assets were never deleted.
        QVERIFY(QFile::exists(PicturesAside::RecordPath(folder.Path())));
        QCOMPARE(folder.Scalar("select count(*) from Asset"), QStringLiteral("2"));
    }

    // A read-only database is neither replaced by a restore nor emptied by an initialisation:
    // both are refused with the read-only reason before any file is touched.
    void readOnlyDatabaseIsNeitherRestoredNorInitialised()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        const QString backup = folder.File("BakDB/20240326091502.bak");
        DatabaseFile::Backup(DM->AdoConn, backup);
        const QString db = folder.File("tarvik.mdb");
        // Gives the owner write access again however the test ends, so the folder can be cleaned
        // up.
        const auto writable = qScopeGuard([&] { QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner); });
        // 0440 on the database. Connect() then reopens it, and the connection reports read-only.
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(DM->Connect());
        QVERIFY(DM->AdoConn.ReadOnly());
        const QMap<QString, QString> before = Contents(folder);
        const QStringList files = FilesOf(folder);

        InitDialog init({0, 4});
        TRestoreDB restore;
        restore.show();
        restore.Form()->edtPath->setText(backup);
        restore.Form()->cxButton1->click();
        // The initialisation and the restore each give the read-only message once, in that order.
        QCOMPARE(prompts.Texts(), (QStringList{"数据库文件是只读的，数据没有保存。", "数据库文件是只读的，数据没有保存。"}));
        QCOMPARE(Contents(folder), before);
        // No file was added or removed, and the pictures were not moved aside.
        QCOMPARE(FilesOf(folder), files);
        QVERIFY(QFile::exists(folder.File("Images/00001/a.jpg")));
        QCOMPARE(QDir(folder.File("BakDB")).entryList({"Images-*"}, QDir::Dirs), QStringList{});
    }

    void initialisationRefreshesTheMainWindow()
    {
        MainWindowFixture f;
        QVERIFY(!f.Codes().isEmpty());
        InitDialog init({0});
        QVERIFY(f.prompts.LastText().startsWith("系统初始化完毕！"));
        // After initialising group 01, the main window's asset list is empty without a refresh by
        // the test.
        QVERIFY(f.Codes().isEmpty());
    }
};

// QTEST_MAIN supplies main. The .moc include is needed because TestDatabase is a Q_OBJECT declared
// in this .cpp file.
QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
