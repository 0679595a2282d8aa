// The write lock taken before the first write, and given up at once when another program holds it.
#include "TestAppFolder.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/WriteLock.h"
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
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
        QFile::remove(dbPath);  // a table's rows run on the same file name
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

    // How each way meets a lock another program holds, told by the calls of the connection's busy
    // handler: Wait::Not asks it not once and gives up; Wait::AsUsual asks it, and a hold that ends
    // while it waits (here on its first call) gives it the lock.
    void aHeldLockIsWaitedForOnlyAsUsual_data()
    {
        QTest::addColumn<bool>("asUsual");
        QTest::newRow("not") << false;
        QTest::newRow("as usual") << true;
    }
    void aHeldLockIsWaitedForOnlyAsUsual()
    {
        QFETCH(bool, asUsual);
        struct Waiting {
            std::optional<WriteLock> holder;
            int calls = 0;
        } waiting;
        waiting.holder.emplace(conn, WriteLock::Wait::Not);
        QVERIFY(waiting.holder->Held());
        sqlite3_busy_handler(
            other.Handle(),
            [](void* data, int) {
                auto* w = static_cast<Waiting*>(data);
                ++w->calls;
                w->holder.reset();  // the other program lets go
                return 1;
            },
            &waiting);
        const auto usualWait = qScopeGuard([this] { sqlite3_busy_timeout(other.Handle(), 5000); });
        WriteLock lock(other, asUsual ? WriteLock::Wait::AsUsual : WriteLock::Wait::Not);
        QCOMPARE(lock.Held(), asUsual);
        QCOMPARE(waiting.calls, asUsual ? 1 : 0);
        QCOMPARE(waiting.holder.has_value(), !asUsual);
        QCOMPARE(other.InTransaction(), asUsual);
    }
};

QTEST_MAIN(TestWriteLock)
#include "tst_writelock.moc"
