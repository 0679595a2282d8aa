#include "TestAppFolder.h"
#include "ScriptedPrompts.h"
#include "core/uDM.h"
#include "core/uLogin.h"
#include "core/uPasswordHash.h"
#include "core/uSchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include <QScopeGuard>
#include <QTest>

namespace {

// Turns the program's database back into one of the first version: InSys as it was (plain
// passwords, codes not unique) holding the given rows "code|name|password", in this rowid order.
void MakeFirstVersionOperators(const QString& file, const QStringList& rows)
{
    Connection c;
    c.Open(file);
    c.Execute("DROP TABLE InSys");
    c.Execute("CREATE TABLE InSys (FCode TEXT COLLATE NOCASE CHECK (length(FCode) <= 50), "
              "FName TEXT COLLATE NOCASE CHECK (length(FName) <= 50), FWord TEXT COLLATE NOCASE CHECK (length(FWord) <= 50))");
    for (const QString& row : rows) {
        const QStringList v = row.split(u'|');
        c.Execute(QStringLiteral("insert into InSys(FCode,FName,FWord) values('%1','%2','%3')").arg(v[0], v[1], v[2]));
    }
    c.Execute("PRAGMA user_version = 0");
}

// The operators in the table of a file past the first upgrade (a unique index on the untrimmed
// codes, hashed passwords), at the given version.
void MakeUpgradedOperators(const QString& file, const QStringList& rows, int version)
{
    Connection c;
    c.Open(file);
    c.Execute("DELETE FROM InSys");
    for (const QString& row : rows) {
        const QStringList v = row.split(u'|');
        c.Execute(QStringLiteral("insert into InSys(FCode,FName,FWord) values('%1','%2','%3')").arg(v[0], v[1], PasswordHash::Make(v[2])));
    }
    c.Execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// The data module connected as at start-up, which brings the file up to date.
struct StartedModule {
    TDM dm;
    StartedModule()
    {
        DM = &dm;
        dm.DataModuleCreate();
    }
    ~StartedModule() { DM = nullptr; }
};

bool LogsIn(const QString& code, const QString& password)
{
    TLogin login;
    login.FormShow();
    return login.LoginWithoutScreen(code, password);
}

QStringList Rows(const QString& sql)
{
    Query q(&DM->AdoConn);
    q.SetSQL(sql);
    q.Open();
    QStringList rows;
    for (; !q.Eof(); q.Next()) rows << q.Fields(0).AsString();
    return rows;
}

}  // namespace

class TestOperatorTable : public QObject {
    Q_OBJECT
private slots:
    void hashIsSaltedSlowAndIgnoresLetterCase()
    {
        const QString stored = PasswordHash::Make(QStringLiteral(" Se'cret "));
        QVERIFY(PasswordHash::IsHash(stored));
        // The quote is not a base-64 character, so a random salt or hash can never hold this text.
        QVERIFY(!stored.contains(QStringLiteral("e'cret"), Qt::CaseInsensitive));
        QVERIFY(stored.section(u'$', 1, 1).toInt() >= 100000);
        QVERIFY(PasswordHash::Matches(QStringLiteral("SE'CRET"), stored));
        QVERIFY(PasswordHash::Matches(QStringLiteral("se'cret"), stored));
        QVERIFY(!PasswordHash::Matches(QStringLiteral("secret"), stored));
        QVERIFY(PasswordHash::Make(QStringLiteral("x")) != PasswordHash::Make(QStringLiteral("x")));  // salted
        // A plain password of an older database is never taken for a hash, nor matched as one.
        QVERIFY(!PasswordHash::IsHash(QStringLiteral("admin")));
        QVERIFY(!PasswordHash::Matches(QStringLiteral("admin"), QStringLiteral("admin")));
    }

    // A hash keeps the round count it was made with: one made with fewer rounds than today's still
    // verifies, and the same hash with its round count altered no longer does.
    void hashIsCheckedWithItsOwnRoundCount()
    {
        // PBKDF2-HMAC-SHA256 of "ADMIN" with 1000 rounds, computed outside the program.
        const QString stored = QStringLiteral("PBKDF2-SHA256$1000$Zml4ZWQgc2FsdCAxNiBieQ==$GRRuhDD4DSjB4uS26vNf1YEfu1YOGPju1OfDgLu35lE=");
        QVERIFY(PasswordHash::Rounds != 1000);
        QVERIFY(PasswordHash::IsHash(stored));
        QVERIFY(PasswordHash::Matches(QStringLiteral("admin"), stored));
        QVERIFY(!PasswordHash::Matches(QStringLiteral("admin1"), stored));
        QString altered = stored;
        altered.replace(QStringLiteral("$1000$"), QStringLiteral("$1001$"));
        QVERIFY(!PasswordHash::Matches(QStringLiteral("admin"), altered));
    }

    // An older database: the first row of a repeated code keeps it, later ones get the first free
    // codes and the user is told; every password becomes its hash; the index keeps codes unique.
    void upgradeMakesCodesUniqueAndHashesPasswords()
    {
        TestAppFolder folder(false);
        MakeFirstVersionOperators(folder.File("tarvik.mdb"),
                                  {"01|系统管理员|admin", "03|丙|c", "01|重名甲|x", "03|重名乙|y", "02|乙|b"});
        ScriptedPrompts prompts;
        StartedModule started;
        TDM& dm = started.dm;
        QVERIFY(dm.AdoConn.Connected());
        QCOMPARE(prompts.Texts(), QStringList{"以下操作员编号重复，已改为：01（重名甲）→04、03（重名乙）→05"});
        QCOMPARE(SchemaUpgrade::FileVersion(dm.AdoConn), SchemaUpgrade::CurrentVersion());
        QCOMPARE(Rows("select FCode||':'||FName from InSys order by rowid"),
                 (QStringList{"01:系统管理员", "03:丙", "04:重名甲", "05:重名乙", "02:乙"}));
        const QStringList words = Rows("select FWord from InSys order by rowid");
        const QStringList typed = {"ADMIN", "c", "x", "y", "B"};
        for (int i = 0; i < words.size(); ++i) QVERIFY2(PasswordHash::Matches(typed[i], words[i]), qPrintable(words[i]));
        QVERIFY_THROWS_EXCEPTION(std::exception, dm.AdoConn.Execute("insert into InSys(FCode,FName) values('02','再来')"));
        QVERIFY(dm.AdoConn.Execute("update InSys set FWord='" + PasswordHash::Make(QString(50, u'密')) + "' where FCode='02'") == 1);
        QCOMPARE(Rows("PRAGMA integrity_check"), QStringList{"ok"});
    }

    // The login looks a code up trimmed: codes that differ only by blanks or letter case were one
    // code for two operators, and a code with blanks none at all. The upgrade stores them trimmed
    // and renumbers the repeats, in an older file and in one already past the first step alike.
    void upgradeTrimsCodesAndRenumbersTheirRepeats_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("first version") << 0;
        QTest::newRow("past the operator step") << 2;
    }
    void upgradeTrimsCodesAndRenumbersTheirRepeats()
    {
        QFETCH(int, version);
        TestAppFolder folder(false);
        const QStringList operators = {"01|系统管理员|admin", " 02 |甲|a", "02|乙|b", " 05 |丙|c", "a1|丁|d", "A1 |戊|e"};
        if (version == 0) MakeFirstVersionOperators(folder.File("tarvik.mdb"), operators);
        else MakeUpgradedOperators(folder.File("tarvik.mdb"), operators, version);
        ScriptedPrompts prompts;
        StartedModule started;
        TDM& dm = started.dm;
        QVERIFY(dm.AdoConn.Connected());
        QCOMPARE(prompts.Texts(), QStringList{"以下操作员编号重复，已改为：02（乙）→03、A1（戊）→04"});
        QCOMPARE(Rows("select '['||FCode||']'||FName from InSys order by rowid"),
                 (QStringList{"[01]系统管理员", "[02]甲", "[03]乙", "[05]丙", "[a1]丁", "[04]戊"}));
        QCOMPARE(SchemaUpgrade::FileVersion(dm.AdoConn), SchemaUpgrade::CurrentVersion());
        QVERIFY(!LogsIn("02", "b"));
        QVERIFY(LogsIn("02", "a"));
        QVERIFY(LogsIn("03", "b"));
        QVERIFY(LogsIn("05", "c"));
        QVERIFY(LogsIn("04", "e"));
        QVERIFY_THROWS_EXCEPTION(std::exception, dm.AdoConn.Execute("insert into InSys(FCode,FName) values('A1','再来')"));
    }

    // A run killed after the step that renames repeated codes, before it could tell: the next start
    // tells, and only that once.
    void aRenameNotToldBeforeAKillIsToldAtTheNextStart()
    {
        TestAppFolder folder(false);
        MakeFirstVersionOperators(folder.File("tarvik.mdb"), {"01|系统管理员|admin", "01|重名|x"});
        {
            Connection killed;
            killed.Open(folder.File("tarvik.mdb"));
            SchemaUpgrade::Run(killed, folder.File("BakDB"));  // what it returns is never shown
        }
        ScriptedPrompts prompts;
        {
            StartedModule started;
            QVERIFY(started.dm.AdoConn.Connected());
            QCOMPARE(prompts.Texts(), QStringList{"以下操作员编号重复，已改为：01（重名）→02"});
        }
        prompts.Reset();
        StartedModule again;
        QVERIFY(again.dm.AdoConn.Connected());
        QCOMPARE(prompts.Texts(), QStringList());
    }

    // Repeats are found without regard to letter case, and a repeat's new code is the first free
    // two-digit one, "99" included.
    void upgradeRenamesRepeats_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("renamed");  // name:code of the repeat afterwards
        QTest::newRow("codes that differ in letter case")
            << QStringList{"01|系统管理员|admin", "a1|甲|x", "A1|乙|y"} << "以下操作员编号重复，已改为：A1（乙）→02" << "乙:02";
        QStringList full;
        for (int n = 1; n <= 98; ++n) full << QStringLiteral("%1|员%1|p").arg(n, 2, 10, QChar(u'0'));
        QTest::newRow("the last free code is 99") << full + QStringList{"05|重名|q"} << "以下操作员编号重复，已改为：05（重名）→99"
                                                  << "重名:99";
    }
    void upgradeRenamesRepeats()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, notice);
        QFETCH(QString, renamed);
        TestAppFolder folder(false);
        MakeFirstVersionOperators(folder.File("tarvik.mdb"), rows);
        {
            // No password to hash keeps a hundred operators quick.
            Connection c;
            c.Open(folder.File("tarvik.mdb"));
            c.Execute("update InSys set FWord=NULL");
        }
        ScriptedPrompts prompts;
        TDM dm;
        DM = &dm;
        const auto forget = qScopeGuard([] { DM = nullptr; });
        dm.DataModuleCreate();
        QVERIFY(dm.AdoConn.Connected());
        QCOMPARE(prompts.Texts(), QStringList{notice});
        const QString name = renamed.section(u':', 0, 0);
        QCOMPARE(Rows("select FName||':'||FCode from InSys where FName='" + name + "'"), QStringList{renamed});
        QCOMPARE(Rows("select count(*) from InSys"), QStringList{QString::number(rows.size())});
    }
};

QTEST_MAIN(TestOperatorTable)
#include "tst_operatortable.moc"
