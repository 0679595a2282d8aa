// The write lock taken before the first write, and given up at once when another program holds it.
#include "TestAppFolder.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/WriteLock.h"
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {
QString Scalar(Connection& connection, const QString& sql)
{
    Query q(&connection);
    q.SetSQL(sql);
    q.Open();
    return q.Fields(0).AsString();
}
}  // namespace

class TestWriteLock : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString dbPath;
    Connection conn;
    Connection other;  // another program on the same file

private slots:
    void init()
    {
        dbPath = dir.filePath(QStringLiteral("t%1.db").arg(QTest::currentTestFunction()));
        TestAppFolder::CreateDatabase(dbPath);
        conn.Open(dbPath);
        other.Open(dbPath);
    }
    void cleanup()
    {
        other.Close();
        conn.Close();
    }

    // Held from the start: another program can neither take it nor write, and gives up at once
    // with its usual wait left as it was.
    void heldBeforeTheFirstWrite()
    {
        {
            WriteLock lock(conn, WriteLock::Wait::Not);
            QVERIFY(lock.Held());
            QVERIFY(conn.InTransaction());
            WriteLock refused(other, WriteLock::Wait::Not);
            QVERIFY(!refused.Held());
            QVERIFY(!other.InTransaction());
            QCOMPARE(Scalar(other, QStringLiteral("PRAGMA busy_timeout")), QStringLiteral("5000"));
            sqlite3_busy_timeout(other.Handle(), 10);
            QVERIFY_THROWS_EXCEPTION(DbError, WriteLock(other, WriteLock::Wait::AsUsual));
            QVERIFY_THROWS_EXCEPTION(DbError, other.Execute(QStringLiteral("insert into Dep(PID,Caption) values(1,'b')")));
            conn.Execute(QStringLiteral("insert into Dep(PID,Caption) values(1,'a')"));
            lock.Commit();
        }
        QVERIFY(!conn.InTransaction());
        QCOMPARE(Scalar(other, QStringLiteral("select group_concat(Caption) from Dep where PID=1")), QStringLiteral("a"));
        // Ended without Commit, it undoes what was written under it and lets go.
        {
            WriteLock lock(conn, WriteLock::Wait::Not);
            conn.Execute(QStringLiteral("insert into Dep(PID,Caption) values(1,'c')"));
        }
        WriteLock now(other, WriteLock::Wait::Not);
        QVERIFY(now.Held());
        QCOMPARE(Scalar(other, QStringLiteral("select group_concat(Caption) from Dep where PID=1")), QStringLiteral("a"));
    }
};

QTEST_MAIN(TestWriteLock)
#include "tst_writelock.moc"
