/*
 * Checks SchemaUpgrade against a real database file in a temporary application folder: reading the
 * file's version, running only the steps above it after a backup copy, stopping cleanly at a
 * failing step, and widening the picture table's columns. Each test opens its own folder and
 * Connection, so no state carries over between tests. Run takes the backup folder, an optional
 * list of steps and an optional out-parameter for the copy's path, and returns the notices the
 * steps collected. Scalar reads a single query result as text, and CreateTable builds steps whose
 * notices show which of them ran.
 */
#include "TestAppFolder.h"
#include "core/uSchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include <QDir>
#include <QTest>
#include <sqlite3.h>

namespace {

// Returns the first column of the first row as UTF-8 text, or an empty string when the query
// yields no row; counts therefore compare as strings such as "0".
QString Scalar(Connection& connection, const QString& sql)
{
    Statement st(connection.Handle(), sql);
    // The pointer from sqlite3_column_text belongs to the statement, so it is copied into a
    // QString before the Statement goes out of scope.
    return st.Step() ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0))) : QString();
}

SchemaStep CreateTable(int version, const QString& table)
{
    // The table name is captured by value because the step runs after this function has returned;
    // adding the name to the notices lets a test read which steps ran, and in what order, from
    // Run's result.
    return {version, [table](Connection& c, QStringList& notices) {
                c.Execute(QStringLiteral("create table %1(x)").arg(table));
                notices << table;
            }};
}

}  // namespace

class TestSchemaUpgrade : public QObject {
    Q_OBJECT
private slots:
    void newDatabaseNeedsNoStep()
    {
        TestAppFolder folder(false);
        Connection connection;
        connection.Open(folder.File(QStringLiteral("tarvik.mdb")));
        // The folder's database already reports the current version, so Run has nothing to do: no
        // notices, no copy path and no file in BakDB.
        QCOMPARE(SchemaUpgrade::FileVersion(connection), SchemaUpgrade::CurrentVersion());
        QString copy;
        QVERIFY(SchemaUpgrade::Run(connection, folder.File(QStringLiteral("BakDB")), &copy).isEmpty());
        QVERIFY(copy.isEmpty());
        QVERIFY(QDir(folder.File(QStringLiteral("BakDB"))).entryList(QDir::Files).isEmpty());
    }

    void pendingStepsRunAfterASafetyCopy()
    {
        TestAppFolder folder(false);
        Connection connection;
        connection.Open(folder.File(QStringLiteral("tarvik.mdb")));
        // With user_version at 1, FileVersion reports 1, and Run must treat step 1 as already
        // done.
        connection.Execute(QStringLiteral("PRAGMA user_version = 1"));
        // Step 1 is skipped and steps 2 and 3 run in order, so the notices read Second, Third and
        // the file ends at version 3.
        const std::vector<SchemaStep> steps = {CreateTable(1, QStringLiteral("Skipped")), CreateTable(2, QStringLiteral("Second")),
                                               CreateTable(3, QStringLiteral("Third"))};
        QString copy;
        // The backup folder here is a nested path, and the copy is expected inside it with a name
        // beginning "mhdb".
        QCOMPARE(SchemaUpgrade::Run(connection, folder.File(QStringLiteral("BakDB/sub")), steps, &copy),
                 (QStringList{QStringLiteral("Second"), QStringLiteral("Third")}));
        QCOMPARE(SchemaUpgrade::FileVersion(connection), 3);
        QCOMPARE(Scalar(connection, QStringLiteral("select count(*) from sqlite_master where name='Skipped'")), QStringLiteral("0"));

        // The copy is the file as it was before the first step.
        QVERIFY(copy.startsWith(folder.File(QStringLiteral("BakDB/sub/mhdb"))));
        // The copy still reports version 1 and has no Second table, which proves it was taken
        // before any step changed the file.
        Connection old;
        old.Open(copy);
        QCOMPARE(SchemaUpgrade::FileVersion(old), 1);
        QCOMPARE(Scalar(old, QStringLiteral("select count(*) from sqlite_master where name='Second'")), QStringLiteral("0"));
    }

    void failedStepLeavesTheFileAtTheLastDoneStep()
    {
        TestAppFolder folder(false);
        Connection connection;
        connection.Open(folder.File(QStringLiteral("tarvik.mdb")));
        const int version = SchemaUpgrade::CurrentVersion();
        // Numbered two above the current version, this step creates Half and then throws DbError
        // on a table that does not exist.
        const SchemaStep failing{version + 2, [](Connection& c, QStringList&) {
                                     c.Execute(QStringLiteral("create table Half(x)"));
                                     c.Execute(QStringLiteral("insert into NoSuchTable values(1)"));
                                 }};
        // The outcome shows that each step is kept or undone as a whole: First and its version
        // stay, while Half disappears along with the failing step.
        QVERIFY_THROWS_EXCEPTION(DbError, SchemaUpgrade::Run(connection, folder.File(QStringLiteral("BakDB")),
                                                             {CreateTable(version + 1, QStringLiteral("First")), failing}));
        // A transaction left open after the throw would hold every later statement on this
        // connection uncommitted.
        QVERIFY(!connection.InTransaction());
        QCOMPARE(SchemaUpgrade::FileVersion(connection), version + 1);
        // A count of 1 means First exists and Half was rolled back.
        QCOMPARE(Scalar(connection, QStringLiteral("select count(*) from sqlite_master where name in ('First','Half')")), QStringLiteral("1"));
        QCOMPARE(Scalar(connection, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }

    // A file of version 1 with the narrow picture paths, two pictures and a third one deleted.
    void picturePathsAreWidenedKeepingRowsIndexAndIDs()
    {
        TestAppFolder folder(false);
        Connection connection;
        connection.Open(folder.File(QStringLiteral("tarvik.mdb")));
        // Rebuilds zcImage in its version-1 shape, with every text column capped at 50 characters
        // and an index on zcCode. Deleting row 3 leaves AUTOINCREMENT's counter at 3 while only
        // IDs 1 and 2 remain.
        for (const char* sql : {"DROP TABLE zcImage",
                                "CREATE TABLE zcImage (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " zcCode TEXT COLLATE NOCASE CHECK (length(zcCode) <= 50),"
                                " Ext TEXT COLLATE NOCASE CHECK (length(Ext) <= 50),"
                                " ImgName TEXT COLLATE NOCASE CHECK (length(ImgName) <= 50),"
                                " ImgPath TEXT COLLATE NOCASE CHECK (length(ImgPath) <= 50))",
                                "CREATE INDEX ixzcImage_zcCode ON zcImage (zcCode)",
                                "INSERT INTO zcImage(zcCode,Ext,ImgName,ImgPath) VALUES"
                                " ('00001','.jpg','a.jpg','Images\\00001'),('00002','.bmp','b.bmp','Images\\00002'),"
                                " ('00003','.jpg','c.jpg','Images\\00003')",
                                "DELETE FROM zcImage WHERE ID=3",
                                "PRAGMA user_version = 1"})
            connection.Execute(QString::fromLatin1(sql));
        // With the "Images\" prefix this path has 57 characters, so the old 50-character CHECK
        // refuses it before the upgrade.
        const QString longCode(50, u'长');
        QVERIFY_THROWS_EXCEPTION(DbError, connection.Execute(QStringLiteral("INSERT INTO zcImage(ImgPath) VALUES('Images\\%1')").arg(longCode)));

        SchemaUpgrade::Run(connection, folder.File(QStringLiteral("BakDB")));
        QCOMPARE(SchemaUpgrade::FileVersion(connection), SchemaUpgrade::CurrentVersion());
        // Both remaining rows come through the rebuild with their IDs and all four values
        // unchanged.
        QCOMPARE(Scalar(connection, QStringLiteral("select group_concat(ID||zcCode||Ext||ImgName||ImgPath,';') from zcImage")),
                 QStringLiteral("100001.jpga.jpgImages\\00001;200002.bmpb.bmpImages\\00002"));
        QCOMPARE(Scalar(connection, QStringLiteral("select count(*) from sqlite_master where name='ixzcImage_zcCode' and tbl_name='zcImage'")),
                 QStringLiteral("1"));
        // After the upgrade a 50-character code and a 57-character path are accepted. The new row
        // gets ID 4 rather than 3, so the autoincrement counter survived the rebuild.
        connection.Execute(QStringLiteral("INSERT INTO zcImage(zcCode,ImgPath) VALUES('%1','Images\\%1')").arg(longCode));
        QCOMPARE(Scalar(connection, QStringLiteral("select ID from zcImage where zcCode='%1'").arg(longCode)), QStringLiteral("4"));
        // One more character, 58 in all, is still refused, so the widened path keeps a bound.
        QVERIFY_THROWS_EXCEPTION(DbError, connection.Execute(QStringLiteral("INSERT INTO zcImage(ImgPath) VALUES('Images\\%1x')").arg(longCode)));
        QCOMPARE(Scalar(connection, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
};

QTEST_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
