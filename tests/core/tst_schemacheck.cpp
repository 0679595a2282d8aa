/*
 * Tests SchemaCheck on fresh and altered database files. Missing lists each table or column of the
 * program's schema that a file lacks, and Verify throws a DbError naming them. VerifyUpgradable
 * refuses files that are not this program's, and AlteredViews reports program views whose
 * definitions differ. Most tests change a new TestAppFolder's file with plain SQL and then run the
 * checks on DM's connection. The upgrade test instead opens its own Connection on a file made in a
 * temporary folder.
 */
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "core/uSchemaCheck.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/DbError.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestSchemaCheck : public QObject {
    Q_OBJECT
private slots:
    // The schema carried in the program is db/schema.sql: a file made from it lacks nothing.
    void aNewDatabaseLacksNothing()
    {
        TestAppFolder folder;
        // A file straight from the schema passes all three checks; neither Verify nor
        // VerifyUpgradable may throw here.
        QCOMPARE(SchemaCheck::Missing(DM->AdoConn), QStringList());
        SchemaCheck::Verify(DM->AdoConn);
        SchemaCheck::VerifyUpgradable(DM->AdoConn);
    }

    // A table is named as "表 X" and a column as "字段 T.C", in schema order rather than the order of
    // the changes. Names compare without regard to letter case, and tables the schema does not
    // know are ignored.
    void whatIsMissingIsNamed_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("a table") << QStringList{"drop table SearchParam"} << QStringList{"表 SearchParam"};
        QTest::newRow("a column") << QStringList{"alter table Employee drop column ReMark"} << QStringList{"字段 Employee.ReMark"};
        QTest::newRow("in schema order") << QStringList{"drop table InSys", "alter table Company drop column Tel"}
                                         << QStringList{"字段 Company.Tel", "表 InSys"};
        QTest::newRow("another letter case is the same name")
            << QStringList{"alter table Dep rename to DEP_", "alter table DEP_ rename to dep", "alter table dep rename column Caption to CAPTION"}
            << QStringList();
        QTest::newRow("a table of its own is no harm") << QStringList{"create table Extra(x)"} << QStringList();
    }
    void whatIsMissingIsNamed()
    {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, missing);
        TestAppFolder folder;
        folder.Exec(changes);
        QCOMPARE(SchemaCheck::Missing(DM->AdoConn), missing);
        // Only when something is missing must Verify throw. Its message gives the file path and
        // the missing names joined by "、".
        if (missing.isEmpty()) return;
        try {
            SchemaCheck::Verify(DM->AdoConn);
            QFAIL("the file was accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), QStringLiteral("“%1”不是本程序的数据库，缺少%2。").arg(DM->AdoConn.Path(), missing.join(QStringLiteral("、"))));
        }
    }

    // The program reads its data through its own view: one defined otherwise, or missing, is
    // named; whitespace and the file's own views and indexes are no difference.
    void alteredViewsAreNamed_data()
    {
        // A non-empty rewrite edits the stored definition of SearchAssetLend, then drops the view
        // and creates it again from the edited text.
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("rewrite");  // of the program's definition: "layout" or "words joined"
        QTest::addColumn<bool>("altered");
        const QString drop = QStringLiteral("drop view SearchAssetLend");
        QTest::newRow("as made") << QStringList() << QString() << false;
        QTest::newRow("laid out anew") << QStringList() << "layout" << false;
        // Joining "Dep AS" into "DepAS" makes the view read a new table DepAS under the alias c.
        // The table is created beforehand so that the view still builds, and the definition now
        // differs in meaning, not only in layout.
        QTest::newRow("two words run together") << QStringList{"create table DepAS(ID, Caption)"} << "words joined" << true;
        QTest::newRow("a view and an index of its own")
            << QStringList{"create view Extra as select zcCode from Asset", "create index ixExtra on Asset(zcName)"} << QString()
            << false;
        QTest::newRow("other rows") << QStringList{drop, "create view SearchAssetLend as select * from LendAsset where 0"}
                                    << QString() << true;
        QTest::newRow("missing") << QStringList{drop} << QString() << true;
        QTest::newRow("a table of that name") << QStringList{drop, "create table SearchAssetLend(x)"} << QString() << true;
    }
    void alteredViewsAreNamed()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, rewrite);
        QFETCH(bool, altered);
        TestAppFolder folder;
        folder.Exec(changes);
        if (!rewrite.isEmpty()) {
            QString definition = folder.Scalar(QStringLiteral("select sql from sqlite_master where name='SearchAssetLend'"));
            if (rewrite == u"layout") {
                // Each comma starts a new line, the spaces around "=" go, and every remaining
                // space becomes space, tab, space. All of these must still compare equal to the
                // program's definition.
                definition.replace(QStringLiteral(", "), QStringLiteral("\n\t, "))
                    .replace(QStringLiteral(" = "), QStringLiteral("="));
                definition.replace(u' ', QStringLiteral(" \t "));
            } else {
                definition.replace(QRegularExpression(QStringLiteral("JOIN Dep +AS c")), QStringLiteral("JOIN DepAS c"));
            }
            folder.Exec({QStringLiteral("drop view SearchAssetLend"), definition});
        }
        // Only views that the program defines can be listed, and only by name.
        QStringList names;
        for (const SchemaCheck::ProgramView& view : SchemaCheck::AlteredViews(DM->AdoConn)) names << view.name;
        QCOMPARE(names, altered ? QStringList{QStringLiteral("SearchAssetLend")} : QStringList());
    }

    // An older file of this program (a column short) may still be brought up to date; an empty
    // file or another program's database may not be touched at all.
    void onlyThisProgramsFilesAreUpgraded_data()
    {
        // script fills the file for the refused cases: either empty or holding a foreign Asset
        // table. The upgradable file is made from the program's schema and then loses
        // Employee.ReMark.
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("upgradable");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("another program's") << "create table Asset(id integer primary key, name text);" << false;
        QTest::newRow("an older version") << QString() << true;
    }
    void onlyThisProgramsFilesAreUpgraded()
    {
        QFETCH(QString, script);
        QFETCH(bool, upgradable);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("t.mdb"));
        if (upgradable) {
            TestAppFolder::CreateDatabase(db);
        } else {
            const QString sql = dir.filePath(QStringLiteral("s.sql"));
            QFile f(sql);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(script.toUtf8());
            f.close();
            DatabaseFile::Create(db, {sql});
        }
        Connection c;
        c.Open(db);
        if (upgradable) c.Execute(QStringLiteral("alter table Employee drop column ReMark"));
        bool refused = false;
        try {
            SchemaCheck::VerifyUpgradable(c);
        } catch (const DbError& e) {
            refused = true;
            // The whole list, not just the tables the refusal looked for.
            QVERIFY(e.message().endsWith(QStringLiteral("等%1项。").arg(SchemaCheck::Missing(c).size())));
        }
        // Refusal must match each case exactly.
        QCOMPARE(refused, !upgradable);
        // Even the upgradable file lacks a column, so being upgradable is a weaker condition than
        // passing Verify.
        QVERIFY(!SchemaCheck::Missing(c).isEmpty());
    }
};

QTEST_MAIN(TestSchemaCheck)
#include "tst_schemacheck.moc"
