/*
 * Runs the built program as a child process on the offscreen platform and steers its start through
 * a script file, whose path goes in the variable named by StartupScript::VariableName(). Start
 * writes that script as a folder line followed by the login lines. It waits for the program to
 * exit, then collects the exit code, whether standard output reported the main window, and the
 * message-box lines of standard error. Each case prepares an application folder, spoils its
 * tarvik.mdb, its permissions or the login in one way, and checks the exit code and the messages.
 * Failing cases also check that the database, its journal and Config.Ini keep their bytes.
 */
#include "TestAppFolder.h"
#include "core/uStartupScript.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

// The program itself, started without a screen through FIXEDASSET_SCRIPT, on good and bad folders.
namespace {

// What one run of the program left behind. The defaults describe a run that never finished and
// reported nothing.
struct Outcome {
    bool finished = false;
    int exitCode = -1;
    bool mainWindowShown = false;
    QStringList boxes;  // the "[caption] text" lines of standard error
};

// Gives an empty array when the file cannot be opened, so a missing journal compares equal before
// and after a run.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The script is the line "folder=<folder>" followed by the login lines as given. An empty login
// leaves the script with the folder alone. The temporary script folder lives until the process has
// exited.
Outcome Start(const QString& folder, const QByteArray& login)
{
    QTemporaryDir scriptDir;
    const QString script = scriptDir.filePath(QStringLiteral("start.txt"));
    WriteBytes(script, "folder=" + folder.toUtf8() + "\n" + login);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(StartupScript::VariableName(), script);
    // The offscreen platform lets the program build and show its windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(FIXEDASSET_EXE), {});
    Outcome outcome;
    // Waits at most 60 seconds; a program that is still running after that is killed, and the run
    // counts as unfinished.
    outcome.finished = process.waitForFinished(60000);
    if (!outcome.finished) process.kill();
    outcome.exitCode = process.exitCode();
    outcome.mainWindowShown = process.readAllStandardOutput().contains("main window shown");
    // Only lines that begin with '[' are kept, so other diagnostics on standard error do not count
    // as message boxes.
    for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split(u'\n'))
        if (line.startsWith(u'[')) outcome.boxes << line;
    return outcome;
}

// Operator 01 with password "admin" is the login that the successful runs use.
const QByteArray Admin = "operator=01\npassword=admin\n";

// Builds a valid SQLite file at the database's path that holds only a notes table and none of this
// program's tables. The old file is removed first, so the result replaces it.
void MakeForeignDatabase(const QString& db)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("other.sql"));
    WriteBytes(script, "create table notes(id integer primary key, body text);");
    QFile::remove(db);
    DatabaseFile::Create(db, {script});
}

// Owner and group may list and enter the folder but not write to it, so no file can be created in
// it or removed from it.
const QFile::Permissions ReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;

// Sets a pragma on the file itself, past the connection's own settings.
void SetPragma(const QString& db, const char* pragma)
{
    // Opens the file through the plain SQLite API rather than through Connection. user_version and
    // the WAL journal mode are both stored in the file itself, so they are still there when the
    // program opens it.
    sqlite3* handle = nullptr;
    QCOMPARE(sqlite3_open(db.toUtf8().constData(), &handle), SQLITE_OK);
    QCOMPARE(sqlite3_exec(handle, QByteArray("PRAGMA ").append(pragma).constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
}

void DropATableAndAColumn(const QString& db)
{
    Connection c;
    c.Open(db);
    c.Execute(QStringLiteral("drop table SearchParam"));
    c.Execute(QStringLiteral("alter table Company drop column Tel"));
}

}  // namespace

class TestStartupSeam : public QObject {
    Q_OBJECT
private slots:
    void loginFromTheScriptOpensTheMainWindow()
    {
        TestAppFolder folder(false);
        const Outcome run = Start(folder.Path(), Admin);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.mainWindowShown);
        QCOMPARE(run.boxes, QStringList());
        // A successful start writes Config.Ini into the folder. That file did not exist before.
        QVERIFY(ReadBytes(folder.File(QStringLiteral("Config.Ini"))).contains("Provider=Microsoft.Jet.OLEDB.4.0"));
    }

    // The seam is no way in: the password is checked as at the dialog, and without an operator the
    // login is cancelled. Neither gets to the main window, and neither is an error.
    void loginIsCheckedOrCancelled_data()
    {
        QTest::addColumn<QByteArray>("login");
        QTest::addColumn<QStringList>("boxes");
        // A wrong password and an unknown operator each give one prompt box. An empty script body
        // cancels the login without any box.
        QTest::newRow("wrong password") << QByteArray("operator=01\npassword=admin2\n") << QStringList{"[提示] 用户名或密码不正确！"};
        QTest::newRow("unknown operator") << QByteArray("operator=99\npassword=admin\n") << QStringList{"[提示] 请选择用户名！"};
        QTest::newRow("cancel") << QByteArray() << QStringList();
    }
    void loginIsCheckedOrCancelled()
    {
        QFETCH(QByteArray, login);
        QFETCH(QStringList, boxes);
        TestAppFolder folder(false);
        const Outcome run = Start(folder.Path(), login);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.mainWindowShown);
        QCOMPARE(run.boxes, boxes);
    }

    // A database the program cannot work with gives one message and exit code 1, and changes
    // nothing: neither the database nor "Config.Ini" (which is not created either).
    void unusableDatabaseEndsTheStart_data()
    {
        // "fault" selects how the folder is spoiled. "withIni" says whether a Config.Ini exists
        // beforehand. Every string in "fragments" must appear in the single message.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("withIni");
        QTest::addColumn<QStringList>("fragments");
        QTest::newRow("missing") << "missing" << false << QStringList{"找不到数据库文件", "tarvik.mdb"};
        QTest::newRow("empty file") << "empty" << true << QStringList{"tarvik.mdb”不是本程序的数据库", "表 Asset", "项。"};
        QTest::newRow("another program's database") << "foreign" << false << QStringList{"不是本程序的数据库，缺少表 Asset、", "项。"};
        QTest::newRow("missing a table and a column") << "incomplete" << true
                                                      << QStringList{"不是本程序的数据库，缺少字段 Company.Tel、表 SearchParam。"};
        QTest::newRow("junk") << "junk" << true << QStringList{"不是有效的数据库文件"};
        QTest::newRow("a later version's") << "newer" << true << QStringList{"数据库文件由较新版本的程序创建，本程序不能打开。"};
        QTest::newRow("a later version's, read-only") << "newer, read-only" << true
                                                      << QStringList{"数据库文件由较新版本的程序创建，本程序不能打开。"};
        QTest::newRow("read-only file needing an upgrade") << "read-only file, upgrade" << true
                                                           << QStringList{"tarvik.mdb”是只读的，须先由本程序更新才能使用。"};
        QTest::newRow("read-only folder, file in WAL mode") << "read-only folder, WAL" << false
                                                            << QStringList{"tarvik.mdb”是只读的，须先由本程序更新才能使用。"};
        QTest::newRow("locked") << "locked" << true << QStringList{"数据库正被其他程序使用，请稍后再试。"};
        // The same message is expected whether the file or the folder forbids the writes that
        // undoing the change would need.
        const QStringList unfinished{"tarvik.mdb”是只读的，但留有未完成的修改，须先由本程序撤销才能使用，撤销需要写入权限。"};
        QTest::newRow("read-only file, unfinished change") << "read-only file, unfinished" << true << unfinished;
        QTest::newRow("read-only folder, unfinished change") << "read-only folder, unfinished" << false << unfinished;
    }
    void unusableDatabaseEndsTheStart()
    {
        QFETCH(QString, fault);
        QFETCH(bool, withIni);
        QFETCH(QStringList, fragments);
        TestAppFolder folder(false);
        const QString db = folder.File(QStringLiteral("tarvik.mdb"));
        const QString ini = folder.File(QStringLiteral("Config.Ini"));
        const QByteArray iniText = "[Database]\nUserID=clerk\n";
        if (withIni) WriteBytes(ini, iniText);
        if (fault == u"missing") QFile::remove(db);
        if (fault == u"empty") WriteBytes(db, QByteArray());
        if (fault == u"junk") WriteBytes(db, "this is not a database at all, just text that fills the file");
        if (fault == u"foreign") MakeForeignDatabase(db);
        if (fault == u"incomplete") DropATableAndAColumn(db);
        // Both "newer" rows get a user_version of 99, which this program treats as written by a
        // later version.
        if (fault.startsWith(u"newer")) SetPragma(db, "user_version = 99");
        if (fault == u"read-only file, upgrade") SetPragma(db, "user_version = 2");
        if (fault == u"newer, read-only" || fault == u"read-only file, upgrade")
            QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup));
        if (fault == u"read-only folder, WAL") SetPragma(db, "journal_mode = WAL");
        // The unfinished change is left while the file and the folder are still writable; their
        // permissions are taken away afterwards.
        if (fault.endsWith(u"unfinished")) TestAppFolder::LeaveUnfinishedChange(db);
        if (fault == u"read-only file, unfinished") QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup));
        // Saved here so that the folder can be made writable again straight after the run.
        const QFile::Permissions folderPermissions = QFile::permissions(folder.Path());
        if (fault.startsWith(u"read-only folder")) QVERIFY(QFile::setPermissions(folder.Path(), ReadOnlyFolder));
        // Read before the lock is taken: closing any other handle on the file would drop the lock.
        const QByteArray dbBefore = ReadBytes(db);
        const QByteArray journalBefore = ReadBytes(db + QStringLiteral("-journal"));
        // Declared outside the branch so that the exclusive transaction keeps the file locked for
        // the whole run.
        Connection holder;
        if (fault == u"locked") {
            holder.Open(db);
            holder.Execute(QStringLiteral("begin exclusive"));
        }

        const Outcome run = Start(folder.Path(), Admin);
        holder.Close();
        // Restored before the first check, because a failing check returns at once and would
        // otherwise leave the folder read-only.
        QFile::setPermissions(folder.Path(), folderPermissions);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!run.mainWindowShown);
        // Exactly one box is allowed; a second message for the same fault fails the case.
        QCOMPARE(run.boxes.size(), 1);
        QVERIFY2(run.boxes[0].startsWith(QStringLiteral("[提示] ")), qPrintable(run.boxes[0]));
        for (const QString& fragment : fragments) QVERIFY2(run.boxes[0].contains(fragment), qPrintable(run.boxes[0]));
        QCOMPARE(ReadBytes(db), dbBefore);
        QCOMPARE(ReadBytes(db + QStringLiteral("-journal")), journalBefore);
        QCOMPARE(QFile::exists(ini), withIni);
        if (withIni) QCOMPARE(ReadBytes(ini), iniText);
        // A failed start must not leave a backup copy in BakDB.
        QVERIFY(QDir(folder.File(QStringLiteral("BakDB"))).isEmpty());
    }

    // A database the program may not change still starts the run, read-only: a read-only folder
    // shows that "Config.Ini" could not be written, a read-only file nothing at all.
    void readOnlyDatabaseStartsTheRun_data()
    {
        QTest::addColumn<bool>("folderReadOnly");
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }
    void readOnlyDatabaseStartsTheRun()
    {
        QFETCH(bool, folderReadOnly);
        TestAppFolder folder(false);
        const QString db = folder.File(QStringLiteral("tarvik.mdb"));
        const QString ini = folder.File(QStringLiteral("Config.Ini"));
        const QFile::Permissions folderPermissions = QFile::permissions(folder.Path());
        // Runs on every way out of the test, failed checks included, and makes the folder and the
        // database writable again.
        const auto writable = qScopeGuard([&] {
            QFile::setPermissions(folder.Path(), folderPermissions);
            QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        });
        // Exactly one of the two is made read-only: the folder when "folderReadOnly" is true,
        // otherwise the database file.
        QVERIFY(folderReadOnly ? QFile::setPermissions(folder.Path(), ReadOnlyFolder)
                               : QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup));
        const QByteArray dbBefore = ReadBytes(db);
        const QByteArray journalBefore = ReadBytes(db + QStringLiteral("-journal"));

        const Outcome run = Start(folder.Path(), Admin);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.mainWindowShown);
        if (folderReadOnly) {
            QCOMPARE(run.boxes.size(), 1);
            // The one box must name the Config.Ini path that could not be written.
            QVERIFY2(run.boxes[0].startsWith(QStringLiteral("[提示] ")) && run.boxes[0].contains(ini), qPrintable(run.boxes[0]));
            QVERIFY(!QFile::exists(ini));
        } else {
            QCOMPARE(run.boxes, QStringList());
            // With a writable folder, Config.Ini records the database's full path after "dbpath=".
            QVERIFY(ReadBytes(ini).contains("dbpath=" + db.toUtf8()));
        }
        QCOMPARE(ReadBytes(db), dbBefore);
    }

    // A script path that cannot be read must stop the program with exit code 2. That code is
    // distinct from the 1 that an unusable database gives, and standard error must name the path.
    void unreadableScriptStopsTheStart()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(StartupScript::VariableName(), QStringLiteral("/nonexistent/start.txt"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(FIXEDASSET_EXE), {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("/nonexistent/start.txt")));
    }
};

QTEST_MAIN(TestStartupSeam)
#include "tst_startupseam.moc"
