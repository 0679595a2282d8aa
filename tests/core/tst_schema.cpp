/*
 * Checks the rules that the schema of a new database file keeps by itself: the IsClear default,
 * how IDs are handed out, letter case in comparisons, text length limits, the seed rows and the
 * loan view. Each test opens a new TestAppFolder and uses its Exec and Scalar, and Scalar hands
 * results back as text.
 */
#include "TestAppFolder.h"
#include "core/uPasswordHash.h"
#include "core/uDM.h"
#include "platform/db/DbError.h"
#include <QTest>

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    // IsClear is not given on insert, yet the row counts as not cleared. Setting it to -1 makes
    // "not IsClear" false.
    void newAssetIsNotDisposed()
    {
        TestAppFolder folder;
        folder.Exec(QStringLiteral("insert into Asset(zcCode,zcName) values('00001','台式电脑')"));
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from Asset where not IsClear")), QStringLiteral("1"));
        folder.Exec(QStringLiteral("update Asset set IsClear=-1"));
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from Asset where not IsClear")), QStringLiteral("0"));
    }

    // Deleting the highest ID and inserting again gives top plus one. For example, rows 1 and 2,
    // then deleting 2, makes the new row 3, so a deleted top ID is never handed out again.
    void deletedTopIdIsNotReused()
    {
        TestAppFolder folder;
        folder.Exec({QStringLiteral("insert into Asset(zcCode) values('00001')"), QStringLiteral("insert into Asset(zcCode) values('00002')")});
        const QString top = folder.Scalar(QStringLiteral("select max(ID) from Asset"));
        folder.Exec(QStringLiteral("delete from Asset where ID=") + top);
        folder.Exec(QStringLiteral("insert into Asset(zcCode) values('00003')"));
        QCOMPARE(folder.Scalar(QStringLiteral("select max(ID) from Asset")).toInt(), top.toInt() + 1);
    }

    // zcCode matches its upper-case spelling, so text columns compare without regard to letter
    // case.
    void textComparesWithoutCase()
    {
        TestAppFolder folder;
        folder.Exec(QStringLiteral("insert into Asset(zcCode) values('abc01')"));
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from Asset where zcCode='ABC01'")), QStringLiteral("1"));
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from InSys where FCode='01' and FName='系统管理员'")), QStringLiteral("1"));
    }

    // The connection's Execute itself throws DbError for 51 characters, with no prompt layer
    // involved.
    void overLongTextIsRefused()
    {
        TestAppFolder folder;
        QVERIFY_THROWS_EXCEPTION(DbError, DM->AdoConn.Execute(QStringLiteral("insert into Asset(zcName) values('%1')").arg(QString(51, u'名'))));
    }

    // The seeded dictory entries of category 5 are 39, 40 and 41, and a new dictory row gets an ID
    // above them.
    void seedRows()
    {
        TestAppFolder folder;
        QCOMPARE(folder.Scalar(QStringLiteral("select Caption from AssetType where ID=1 and PID=0")), QStringLiteral("资产分类"));
        QCOMPARE(folder.Scalar(QStringLiteral("select Caption from Dep where ID=1 and PID=0")), QStringLiteral("本单位"));
        QCOMPARE(folder.Scalar(QStringLiteral("select group_concat(ID) from dictory where CategoryID=5 and IsSys")), QStringLiteral("39,40,41"));
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from Category")), QStringLiteral("5"));
        folder.Exec(QStringLiteral("insert into dictory(Caption,CategoryID) values('新来源',1)"));
        QVERIFY(folder.Scalar(QStringLiteral("select max(ID) from dictory")).toInt() > 41);
        QCOMPARE(folder.Scalar(QStringLiteral("select FName from InSys where FCode='01'")), QStringLiteral("系统管理员"));
        // The administrator's password "admin" is stored only as its hash.
        const QString word = folder.Scalar(QStringLiteral("select FWord from InSys where FCode='01'"));
        QVERIFY(PasswordHash::IsHash(word));
        QVERIFY(PasswordHash::Matches(QStringLiteral("admin"), word));
    }

    // Both the loan not returned (0) and the returned one (1) appear in the view, and IsBack still
    // tells them apart.
    void lendViewListsReturnedLoans()
    {
        TestAppFolder folder;
        folder.Exec({QStringLiteral("insert into Asset(zcCode,zcName) values('00001','投影仪')"),
                     QStringLiteral("insert into LendAsset(zcID,LendDate,IsBack) values(1,'2024-01-02',0)"),
                     QStringLiteral("insert into LendAsset(zcID,LendDate,IsBack) values(1,'2024-02-02',1)")});
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from SearchAssetLend")), QStringLiteral("2"));
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from SearchAssetLend where not IsBack")), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
