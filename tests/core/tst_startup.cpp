/*
 * Checks the data module's start-up: reading and rewriting Config.Ini, opening the folder's
 * tarvik.mdb, upgrading or repairing its schema, and loading data, together with NextAssetCode and
 * THashTable's hash. StartedModule points the global DM at a TDM and calls DataModuleCreate, so
 * each test gets a module that has gone through the whole start. ScriptedPrompts records every
 * message shown, letting tests assert how many messages appeared and their exact captions and
 * texts. Several tests remove write permission from the database or its folder and use scope
 * guards to restore it.
 */
#include "FileSizeLimit.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "core/uDM.h"
#include "core/uHashTable.h"
#include "core/uIniOptions.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "core/uSchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QTest>

namespace {
// A data module on a prepared folder, connected as at start-up.
struct StartedModule {
    // DM points at dm for the lifetime of the struct. The destructor clears DM before dm itself is
    // destroyed, because members are destroyed after the destructor body.
    TDM dm;
    explicit StartedModule()
    {
        DM = &dm;
        dm.DataModuleCreate();
    }
    ~StartedModule() { DM = nullptr; }
};
}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void noIniFileWritesTheSixKeys()
    {
        TestAppFolder folder(false);
        ScriptedPrompts prompts;
        StartedModule m;
        QVERIFY(m.dm.AdoConn.Connected());
        QVERIFY(prompts.messages.isEmpty());
        // Without an ini file, the start writes a [Database] section with exactly these keys in
        // this order; dbpath names the folder's own database, and the password is an empty quoted
        // string.
        const QByteArray expected = "[Database]\nDbtype=MSACCESS\nProvider=Microsoft.Jet.OLEDB.4.0\ndbpath=" +
                                    folder.File(QStringLiteral("tarvik.mdb")).toUtf8() +
                                    "\nPersist Security Info=False\nUserID=Admin\nJet OLEDB:New Database Password=\"\"\n";
        QCOMPARE(ReadFile(folder.File(QStringLiteral("Config.Ini"))), expected);
        QCOMPARE(m.dm.AppPath, folder.Path());
    }

    void anotherDbPathIsIgnoredAndRewritten()
    {
        TestAppFolder folder(false);
        // The ini names another database and a user. The start opens the folder's file anyway and
        // rewrites only dbpath, so UserID survives and appears as "User ID" in the connection
        // string.
        WriteFile(folder.File(QStringLiteral("Config.Ini")), "[Database]\ndbpath=/elsewhere/other.mdb\nUserID=clerk\n");
        ScriptedPrompts prompts;
        StartedModule m;
        QVERIFY(m.dm.AdoConn.Connected());
        QCOMPARE(m.dm.AdoConn.Path(), folder.File(QStringLiteral("tarvik.mdb")));
        const QByteArray ini = ReadFile(folder.File(QStringLiteral("Config.Ini")));
        QVERIFY(ini.contains("dbpath=" + folder.File(QStringLiteral("tarvik.mdb")).toUtf8() + "\n"));
        QVERIFY(ini.contains("UserID=clerk\n"));
        QVERIFY(m.dm.ConnectionString.startsWith(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=clerk;Persist Security Info=False;")));
    }

    void wrongProviderFailsWithoutWriting()
    {
        TestAppFolder folder(false);
        // With a provider other than Jet, the start shows one message naming it, does not connect
        // and leaves the ini byte for byte as it was.
        const QByteArray original = "[Database]\nProvider=SQLOLEDB\n";
        WriteFile(folder.File(QStringLiteral("Config.Ini")), original);
        ScriptedPrompts prompts;
        StartedModule m;
        QVERIFY(!m.dm.AdoConn.Connected());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].caption, QStringLiteral("提示"));
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("SQLOLEDB")));
        QCOMPARE(ReadFile(folder.File(QStringLiteral("Config.Ini"))), original);
    }

    void missingOrJunkDatabaseIsReportedOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("junk") << QByteArray("this is not a database at all, just some text that fills the file");
    }
    void missingOrJunkDatabaseIsReportedOnce()
    {
        QFETCH(QByteArray, content);
        TestAppFolder folder(false);
        const QString db = folder.File(QStringLiteral("tarvik.mdb"));
        QFile::remove(db);
        if (!content.isEmpty()) WriteFile(db, content);
        ScriptedPrompts prompts;
        StartedModule m;
        // After the failed start, an explicit Connect fails as well, which makes two messages in
        // all. Neither attempt creates or touches the database, and no ini is written.
        QVERIFY(!m.dm.Connect());
        QVERIFY(!m.dm.AdoConn.Connected());
        QCOMPARE(prompts.messages.size(), 2);  // creation and the explicit retry
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("tarvik.mdb")));
        QCOMPARE(QFile::exists(db), !content.isEmpty());
        QCOMPARE(ReadFile(db), content);
        QVERIFY(!QFile::exists(folder.File(QStringLiteral("Config.Ini"))));
    }

    void iniWriteFailureKeepsTheConnectionAndLoadsTheName()
    {
        TestAppFolder folder(false);
        {
            // The inner scope closes this connection before the module opens the same file.
            Connection c;
            c.Open(folder.File(QStringLiteral("tarvik.mdb")));
            c.Execute(QStringLiteral("insert into Company(Name) values('江南机械厂')"));
        }
        // With a folder sitting where Config.Ini belongs, writing the ini fails and is reported
        // once, yet the connection stays up and the company name is still loaded.
        QVERIFY(QDir().mkpath(folder.File(QStringLiteral("Config.Ini"))));  // a folder where the file should go
        ScriptedPrompts prompts;
        StartedModule m;
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(m.dm.AdoConn.Connected());
        QCOMPARE(CompanyInfoRec.Name, QStringLiteral("江南机械厂"));
    }

    // A database the program may not change (a read-only file, or a folder that takes no new files)
    // opens read-only, by root as by anyone: the run goes on, a read-only folder tells that
    // "Config.Ini" could not be written, and every save is refused with the read-only reason.
    void readOnlyDatabaseOpensAndRefusesEverySave_data()
    {
        QTest::addColumn<bool>("folderReadOnly");
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }
    void readOnlyDatabaseOpensAndRefusesEverySave()
    {
        QFETCH(bool, folderReadOnly);
        TestAppFolder folder(false);
        const QString db = folder.File(QStringLiteral("tarvik.mdb"));
        const QString ini = folder.File(QStringLiteral("Config.Ini"));
        const QFile::Permissions folderPermissions = QFile::permissions(folder.Path());
        // Read and execute for owner and group, with no write bit, so the folder can be listed but
        // takes no new files.
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ExeOwner | QFile::ExeGroup;
        // Restores write permission on every exit, including the early return of a failed check.
        const auto writable = qScopeGuard([&] {
            QFile::setPermissions(folder.Path(), folderPermissions);
            QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        });
        QVERIFY(folderReadOnly ? QFile::setPermissions(folder.Path(), readOnly)
                               : QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup));
        const QByteArray before = ReadFile(db);
        ScriptedPrompts prompts;
        {
            StartedModule m;
            QVERIFY(m.dm.AdoConn.Connected());
            QVERIFY(m.dm.AdoConn.ReadOnly());
            if (folderReadOnly) {
                QCOMPARE(prompts.messages.size(), 1);
                QCOMPARE(prompts.messages[0].caption, QStringLiteral("提示"));
                QVERIFY2(prompts.messages[0].text.contains(ini), qPrintable(prompts.LastText()));
                // The message names the ini file and states that the original file is unchanged.
                QCOMPARE(prompts.messages[0].text, QStringLiteral("无法写入文件“%1”：没有写入权限，原文件未改变。").arg(ini));
            } else {
                // A read-only file in a writable folder shows no message, and the ini is still
                // written.
                QCOMPARE(prompts.Texts(), QStringList());
                QVERIFY(ReadFile(ini).contains("dbpath=" + db.toUtf8()));
            }
            prompts.Reset();
            // Both statements are refused together. The single message combines the program's
            // read-only reason with SQLite's own error text.
            QVERIFY(!ExecSQLList({QStringLiteral("insert into Dep(PID,Caption) values(1,'x')"),
                                  QStringLiteral("update InSys set FWord='x'")}));
            QCOMPARE(prompts.Texts(), QStringList{"SQL 提交错误！( 数据库文件是只读的，数据没有保存。（attempt to write a readonly database） )"});
            Query q(&m.dm.AdoConn);
            q.SetSQL(QStringLiteral("select ID, Caption from Dep"));
            q.Open();
            // Editing through a Query is refused as well: Post throws a DbError whose message
            // begins with the same reason.
            q.Edit();
            q.FieldByName(QStringLiteral("Caption")).SetValue(QStringLiteral("改"));
            try {
                q.Post();
                QFAIL("the row was saved");
            } catch (const DbError& e) {
                QVERIFY2(e.message().startsWith(QStringLiteral("数据库文件是只读的，数据没有保存。")), e.what());
            }
        }
        // The module is gone by this point; the file is byte for byte unchanged, and no SQLite
        // rollback journal was left beside it.
        QCOMPARE(ReadFile(db), before);
        QVERIFY(!QFile::exists(db + QStringLiteral("-journal")));
    }

    // What an upgrade had to tell is told at a start that can also forget it: a read-only start
    // keeps it for later, the next writable start tells it once.
    void upgradeNoticesWaitForAStartThatCanWrite()
    {
        TestAppFolder folder(false);
        const QString db = folder.File(QStringLiteral("tarvik.mdb"));
        const QString notice = QStringLiteral("资产编号已加长。");
        {
            // An upgrade whose run ended before it told the user.
            Connection c;
            c.Open(db);
            const int current = SchemaUpgrade::CurrentVersion();
            // The version is set one below current, so the single step counts as pending and only
            // adds a notice. The later starts show that the notice stays stored in the file until
            // a writable start reports it.
            c.Execute(QStringLiteral("PRAGMA user_version = %1").arg(current - 1));
            const SchemaStep step{current, [&](Connection&, QStringList& notices) { notices << notice; }};
            QCOMPARE(SchemaUpgrade::Run(c, QString(), {step}), QStringList{notice});
        }
        const auto writable = qScopeGuard([&] { QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner); });
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup));
        ScriptedPrompts prompts;
        {
            StartedModule m;
            QVERIFY(m.dm.AdoConn.ReadOnly());
            // The read-only start reports nothing and so keeps the notice for later.
            QCOMPARE(prompts.Texts(), QStringList());
        }
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner));
        // Two writable starts in a row: the first shows the notice and the second shows nothing,
        // so a notice is dropped once it has been told.
        for (const QStringList& told : {QStringList{notice}, QStringList()}) {
            prompts.Reset();
            StartedModule m;
            QVERIFY(!m.dm.AdoConn.ReadOnly());
            QCOMPARE(prompts.Texts(), told);
        }
    }

    // Before an upgrade the start copies the database: on a full disk it says that it needs room
    // for that copy, and the file stays as it was.
    void anUpgradeWithoutRoomForItsCopySaysSo()
    {
        TestAppFolder folder(false);
        const QString db = folder.File(QStringLiteral("tarvik.mdb"));
        {
            Connection c;
            c.Open(db);
            // One version below current forces the next start to upgrade, which first needs a
            // backup copy.
            c.Execute(QStringLiteral("PRAGMA user_version = %1").arg(SchemaUpgrade::CurrentVersion() - 1));
        }
        const QByteArray before = ReadFile(db);
        ScriptedPrompts prompts;
        {
            // The limit is scoped to the start alone, so the checks that follow run without it.
            FileSizeLimit full(8192);
            StartedModule m;
            QVERIFY(!m.dm.AdoConn.Connected());
        }
        QCOMPARE(prompts.messages.size(), 1);
        // The expected text names BakDB in native form and the roughly 1 MB needed; after the
        // prefix comes the reason the copy failed.
        const QString expected = QStringLiteral(
                                     "启动时须先升级数据库，升级前要在“%1”中保存一份数据库的副本，需要约 1 MB 的磁盘空间。"
                                     "副本无法保存，数据库未升级：")
                                     .arg(QDir::toNativeSeparators(folder.File(QStringLiteral("BakDB"))));
        QVERIFY2(prompts.LastText().startsWith(expected), qPrintable(prompts.LastText()));
        QVERIFY2(prompts.LastText().contains(QStringLiteral("数据没有保存")),
                 qPrintable(prompts.LastText()));  // the copy's reason
        QCOMPARE(ReadFile(db), before);
        // Hidden files are listed too, so not even a partial copy may remain in BakDB.
        QCOMPARE(QDir(folder.File(QStringLiteral("BakDB"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A database whose own view of loans reads other rows than the program's: the start puts the
    // program's view back after a copy and says so; a read-only file is not opened and stays as it
    // was. A view and an index of the file's own stay.
    void aStartPutsTheProgramsViewBack_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("writable") << false;
        QTest::newRow("read-only file") << true;
    }
    void aStartPutsTheProgramsViewBack()
    {
        QFETCH(bool, readOnly);
        TestAppFolder folder(false);
        const QString db = folder.File(QStringLiteral("tarvik.mdb"));
        // The altered view filters with "where 0", so it reads no rows at all.
        const QString altered = QStringLiteral("CREATE VIEW SearchAssetLend AS select * from LendAsset where 0");
        QString programs;
        {
            Connection c;
            c.Open(db);
            Query q(&c);
            // Saves the program's own view definition before replacing it, to compare against
            // after the start.
            q.SetSQL(QStringLiteral("select sql from sqlite_master where name='SearchAssetLend'"));
            q.Open();
            programs = q.Fields(0).AsString();
            q.Close();
            // Replaces the view and adds a view and an index of the file's own, which the start
            // must leave in place.
            for (const QString& sql : {QStringLiteral("drop view SearchAssetLend"), altered,
                                       QStringLiteral("create view Own as select zcCode from Asset"),
                                       QStringLiteral("create index ixOwn on Asset(zcName)")})
                c.Execute(sql);
        }
        const auto writable = qScopeGuard([&] { QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner); });
        if (readOnly) QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup));
        const QByteArray before = ReadFile(db);
        const QString bakDB = folder.File(QStringLiteral("BakDB"));
        ScriptedPrompts prompts;
        StartedModule m;
        const QStringList copies = QDir(bakDB).entryList(QDir::Files);
        // A read-only file needing this repair is not opened: one message, no copy, and the file
        // unchanged.
        if (readOnly) {
            QVERIFY(!m.dm.AdoConn.Connected());
            QCOMPARE(prompts.Texts(),
                     QStringList{
                         QStringLiteral("数据库文件“%1”是只读的，须先由本程序更新才能使用。请允许写入后再启动本程序。").arg(db)});
            QCOMPARE(ReadFile(db), before);
            QCOMPARE(copies, QStringList());
            return;
        }
        // Exactly one copy is made, and the message names the view and the copy's native path.
        QCOMPARE(copies.size(), 1);
        const QString copy = bakDB + u'/' + copies[0];
        QCOMPARE(prompts.Texts(),
                 QStringList{QStringLiteral("数据库中的视图“SearchAssetLend”与本程序的定义不同，已改回本程序的定义。"
                                            "原数据库已备份到：") +
                             QDir::toNativeSeparators(copy)});
        const auto definition = [](Connection& c, const QString& name) {
            Query q(&c);
            q.SetSQL(QStringLiteral("select sql from sqlite_master where name='%1'").arg(name));
            q.Open();
            return q.IsEmpty() ? QString() : q.Fields(0).AsString();
        };
        Connection old;
        // The copy, opened read-only, still holds the altered definition, while the live file has
        // the program's definition back.
        old.OpenReadOnly(copy);
        QCOMPARE(definition(old, QStringLiteral("SearchAssetLend")), altered);
        QCOMPARE(definition(m.dm.AdoConn, QStringLiteral("SearchAssetLend")), programs);
        QVERIFY(!definition(m.dm.AdoConn, QStringLiteral("Own")).isEmpty());
        QVERIFY(!definition(m.dm.AdoConn, QStringLiteral("ixOwn")).isEmpty());

        // Told once: the next start finds the view as the program makes it.
        prompts.Reset();
        // Connecting again finds the view as the program defines it: no message and no second
        // copy.
        QVERIFY(m.dm.Connect());
        QCOMPARE(prompts.Texts(), QStringList());
        QCOMPARE(QDir(bakDB).entryList(QDir::Files).size(), 1);
    }

    void nextAssetCode_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("expected");
        // The rows show the result: the largest all-digit code, read as a number, plus one, padded
        // to at least five digits. Codes containing letters are skipped, and a value past 64 bits
        // is still handled.
        QTest::newRow("empty table") << QStringList{} << QStringLiteral("00001");
        QTest::newRow("simple") << QStringList{"00003", "00012"} << QStringLiteral("00013");
        QTest::newRow("numeric not text order") << QStringList{"9", "10000"} << QStringLiteral("10001");
        QTest::newRow("five nines") << QStringList{"99999"} << QStringLiteral("100000");
        QTest::newRow("six digits") << QStringList{"123456", "00001"} << QStringLiteral("123457");
        QTest::newRow("letters ignored") << QStringList{"A0099", "00007", "ZZZ"} << QStringLiteral("00008");
        QTest::newRow("only letters") << QStringList{"ABC"} << QStringLiteral("00001");
        QTest::newRow("leading zeros") << QStringList{"0000000042"} << QStringLiteral("00043");
        QTest::newRow("beyond 64 bits") << QStringList{"99999999999999999999999"} << QStringLiteral("100000000000000000000000");
    }
    void nextAssetCode()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, expected);
        TestAppFolder folder;
        for (const QString& c : codes) folder.Exec(QStringLiteral("insert into Asset(zcCode) values('%1')").arg(c));
        // Starting from "junk" shows that NextAssetCode replaces the out-parameter instead of
        // appending to it.
        QString code = QStringLiteral("junk");
        DM->NextAssetCode(code);
        QCOMPARE(code, expected);
    }

    void hashOf_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<uint>("hash");
        // The rows pin exact values: an empty key hashes to 0 and "a" to its character code 97.
        QTest::newRow("empty") << QString() << 0u;
        QTest::newRow("a") << QStringLiteral("a") << 97u;
        QTest::newRow("ab") << QStringLiteral("ab") << 486u;
    }
    void hashOf()
    {
        QFETCH(QString, key);
        QFETCH(uint, hash);
        THashTable table(256);
        QCOMPARE(table.BucketCount(), 256);
        QCOMPARE(table.HashOf(key), hash);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
