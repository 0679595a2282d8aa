#include "TestFiles.h"
#include "TestAppFolder.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/SqliteReason.h"
#include "platform/db/Statement.h"
#include "platform/db/StepWatch.h"
#include "platform/db/TableInsert.h"
#include "platform/db/Transaction.h"
#include <QFile>
#include <QScopeGuard>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <thread>

namespace {
// A statement that keeps SQLite busy for many looks of a watch, and then gives 200000.
const QString LongCount =
    QStringLiteral("with recursive r(n) as (select 1 union all select n + 1 from r where n < 200000) select count(*) from r");

qint64 CountOf(Statement& statement)
{
    if (!statement.Step()) return -1;
    return sqlite3_column_int64(statement.Handle(), 0);
}

// One way of using a connection.
using Use = std::function<void(Connection&)>;

// Labels as a program gives them: zcCode reads differently in two tables.
QString TestLabels(const QString& table, const QString& column)
{
    const auto is = [](const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; };
    if (is(table, "Asset") && is(column, "zcCode")) return QStringLiteral("资产编号");
    if (is(table, "attachAsset") && is(column, "zcCode")) return QStringLiteral("主资产编号");
    if (is(table, "ClearAsset") && is(column, "PZR")) return QStringLiteral("批准人");
    if (is(table, "Employee") && is(column, "EmpName")) return QStringLiteral("姓名");
    return {};
}

// The message of the DbError the action throws; a marker when it throws none.
QString Refusal(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DbError& e) {
        return e.message();
    }
    return QStringLiteral("(not refused)");
}
}  // namespace

Q_DECLARE_METATYPE(Use)

class TestDb : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString dbPath;
    Connection conn;

private slots:
    void init()
    {
        dbPath = dir.filePath(QStringLiteral("t%1.db").arg(QTest::currentTestFunction()));
        QFile::remove(dbPath);
        TestAppFolder::CreateDatabase(dbPath);
        conn.Open(dbPath);
    }
    void cleanup() { conn.Close(); }

    void openRefusesMissingAndJunkFiles()
    {
        Connection c;
        const QString missing = dir.filePath(QStringLiteral("none.mdb"));
        QVERIFY_THROWS_EXCEPTION(DbError, c.Open(missing));
        QVERIFY(!QFile::exists(missing));
        const QString junk = dir.filePath(QStringLiteral("junk.mdb"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        QVERIFY_THROWS_EXCEPTION(DbError, c.Open(junk));
        QVERIFY(!c.Connected());
    }

    // Another program holds the database: the opening waits for it (from its first statement on)
    // and, when it waits in vain, says so instead of calling the file invalid.
    void openWaitsForAnotherProgram_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<int>("releaseAfterMs");
        QTest::addColumn<bool>("opens");
        QTest::newRow("writing, not yet committing") << "begin immediate" << -1 << true;
        QTest::newRow("committing for a second") << "begin exclusive" << 1000 << true;
        QTest::newRow("locked beyond the wait") << "begin exclusive" << -1 << false;
    }
    void openWaitsForAnotherProgram()
    {
        QFETCH(QString, lock);
        QFETCH(int, releaseAfterMs);
        QFETCH(bool, opens);
        Connection other;
        other.Open(dbPath);
        other.Execute(lock);
        other.Execute(QStringLiteral("insert into Dep(PID,Caption) values(0,'other')"));
        std::jthread release;  // joined however the function ends, before `other` goes
        if (releaseAfterMs >= 0)
            release = std::jthread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(releaseAfterMs));
                other.RollbackTrans();
            });
        Connection c;
        try {
            c.Open(dbPath);
            QVERIFY(opens);
        } catch (const DbError& e) {
            QVERIFY2(!opens, e.what());
            QCOMPARE(e.message(), QStringLiteral("数据库正被其他程序使用，请稍后再试。"));
        }
        if (release.joinable()) release.join();  // before the rollback below
        other.RollbackTrans();
        QCOMPARE(c.Connected(), opens);
    }

    void openSwitchesAnotherJournalModeToDelete()
    {
        conn.Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        conn.Close();
        Connection c;
        c.Open(dbPath);
        Query q(&c);
        q.SetSQL(QStringLiteral("PRAGMA journal_mode"));
        q.Open();
        QCOMPARE(q.Fields(0).AsString(), QStringLiteral("delete"));
        QVERIFY(!QFile::exists(dbPath + QStringLiteral("-wal")));
    }

    // A file a killed program left with a change unfinished: a connection that may write undoes the
    // change; a read-only one says that it must be undone first, and leaves both files as they are.
    void anUnfinishedChangeIsUndoneOrNamed_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-write") << false;
        QTest::newRow("read-only") << true;
    }
    void anUnfinishedChangeIsUndoneOrNamed()
    {
        QFETCH(bool, readOnly);
        conn.Execute(QStringLiteral("insert into Asset(zcCode,zcName) values('00001','桌子')"));
        conn.Close();
        TestAppFolder::LeaveUnfinishedChange(dbPath);
        const QString journal = dbPath + QStringLiteral("-journal");
        const QByteArray file = ReadFile(dbPath), journalBytes = ReadFile(journal);
        QVERIFY(!journalBytes.isEmpty());
        Connection c;
        if (!readOnly) {
            c.Open(dbPath);
            QVERIFY(!QFile::exists(journal));
            Query q(&c);
            q.SetSQL(QStringLiteral("select zcName, (select count(*) from sqlite_master where name = 'Unfinished') from Asset"));
            q.Open();
            QCOMPARE(q.Text(0, 0), QStringLiteral("桌子"));
            QCOMPARE(q.Text(0, 1), QStringLiteral("0"));
            return;
        }
        try {
            c.OpenReadOnly(dbPath);
            QFAIL("the file opened");
        } catch (const UnfinishedChange& e) {
            QCOMPARE(e.message(), QStringLiteral("“%1”留有未完成的修改，须先撤销才能使用，撤销需要写入权限。").arg(dbPath));
        }
        QVERIFY(!c.Connected());
        QCOMPARE(ReadFile(dbPath), file);
        QCOMPARE(ReadFile(journal), journalBytes);
    }

    // Another program put a new file in place of the open one (a restore): a write is refused with
    // the reason and the way out, not as a read-only file.
    void aWriteAfterTheFileWasReplacedSaysSo()
    {
        const QString replacement = dir.filePath(QStringLiteral("replacement.db"));
        QFile::remove(replacement);
        TestAppFolder::CreateDatabase(replacement);
        QVERIFY(std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(dbPath).constData()) == 0);
        try {
            conn.Execute(QStringLiteral("insert into Dep(PID,Caption) values(0,'x')"));
            QFAIL("the write went through");
        } catch (const DbError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("数据库文件已被替换（如在另一个程序中还原了备份），数据没有保存。请重新启动本程序。")),
                     qPrintable(e.message()));
        }
    }

    void executeRefusesASecondStatement()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, conn.Execute(QStringLiteral("insert into Dep(PID,Caption) values(0,'a'); delete from Dep")));
        Query q(&conn);
        q.SetSQL(QStringLiteral("select count(*) from Dep"));
        q.Open();
        QCOMPARE(q.Fields(0).AsInteger(), 1);
        conn.Execute(QStringLiteral("insert into Dep(PID,Caption) values(0,'b'); -- a trailing comment"));
    }

    // SQL that users stored runs on a read-only query: anything but reading is refused before it
    // runs, and the database and the connection's settings stay as they were.
    void readOnlyQueryRefusesAnythingButReading_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("usedBefore");  // a table-valued function the connection knows already
        QTest::newRow("delete returning") << "delete from Dep where 1=1 returning ID" << false;
        QTest::newRow("update returning") << "update InSys set FWord='x' returning FCode" << false;
        QTest::newRow("insert returning") << "insert into Dep(PID,Caption) values(0,'x') returning ID" << false;
        QTest::newRow("journal off") << "PRAGMA journal_mode=OFF" << false;
        QTest::newRow("exclusive locking") << "PRAGMA locking_mode=EXCLUSIVE" << false;
        QTest::newRow("secure delete") << "PRAGMA secure_delete=1" << false;
        QTest::newRow("optimize") << "PRAGMA optimize" << false;
        QTest::newRow("optimize as a table") << "select * from pragma_optimize" << false;
        QTest::newRow("optimize as a table, known") << "select * from pragma_optimize" << true;
        QTest::newRow("version") << "PRAGMA user_version=7" << false;
        QTest::newRow("transaction") << "begin immediate" << false;
        QTest::newRow("attach") << "attach 'other.db' as other" << false;
        QTest::newRow("vacuum") << "vacuum" << false;
        QTest::newRow("tokenizer pointer read") << "select hex(fts3_tokenizer('simple'))" << false;
        QTest::newRow("tokenizer pointer set") << "select fts3_tokenizer('simple', fts3_tokenizer('porter'))" << false;
        QTest::newRow("load extension") << "select load_extension('libm.so.6')" << false;
        QTest::newRow("full-text merge") << "select optimize('x')" << false;
        QTest::newRow("error log") << "select sqlite_log(1, 'x')" << false;
        QTest::newRow("write beside json_each") << "insert into Dep(PID,Caption) select 0, value from json_each('[1]')" << false;
    }
    void readOnlyQueryRefusesAnythingButReading()
    {
        QFETCH(QString, sql);
        QFETCH(bool, usedBefore);
        const auto settings = [this] {
            QStringList values;
            for (const char* pragma : {"journal_mode", "locking_mode", "secure_delete", "user_version", "database_list"}) {
                Query q(&conn);
                q.SetSQL(QStringLiteral("PRAGMA ") + QLatin1String(pragma));
                q.Open();
                for (int row = 0; row < q.RecordCount(); ++row)
                    for (int column = 0; column < q.FieldCount(); ++column) values << q.Text(row, column);
            }
            return values << QString::number(conn.InTransaction());
        };
        const QStringList before = settings();
        conn.Close();
        const QByteArray fileBefore = [this] { QFile f(dbPath); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        conn.Open(dbPath);

        // Preparing it makes the connection know the table-valued function (preparing a pragma
        // statement itself would run it).
        if (usedBefore) Statement(conn.Handle(), sql);
        Query q(&conn);
        q.SetReadOnly(true);
        q.SetSQL(sql);
        try {
            q.Open();
            QFAIL("the statement ran");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), QStringLiteral("查询语句不能修改数据库：") + sql);
        }
        QVERIFY(!q.Active());
        QCOMPARE(settings(), before);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("other.db"))));
        QFile file(dbPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), fileBefore);
        // The program's own statements still write on the connection.
        QCOMPARE(conn.Execute(QStringLiteral("insert into Dep(PID,Caption) values(0,'after')")), 1);
    }

    // Everything that only reads runs, every time: table-valued functions the connection meets for
    // the first time included, and the table-valued pragmas that list or check the schema.
    void readOnlyQueryRunsTableValuedReads_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("first");
        QTest::newRow("json_each") << "select value from json_each('[7,8]')" << "7";
        QTest::newRow("json_tree") << "select count(*) from json_tree('{\"a\":[1,2]}')" << "4";
        QTest::newRow("columns") << "select name from pragma_table_info('Dep') order by cid" << "ID";
        QTest::newRow("indexes") << "select count(*) > 0 from pragma_index_list('Asset')" << "1";
        QTest::newRow("schema check") << "select * from pragma_quick_check" << "ok";
        QTest::newRow("joined") << "select d.Caption from Dep d join json_each('[1]') j on j.value = d.ID" << "";
    }
    void readOnlyQueryRunsTableValuedReads()
    {
        QFETCH(QString, sql);
        QFETCH(QString, first);
        conn.Close();
        const QByteArray fileBefore = [this] { QFile f(dbPath); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        conn.Open(dbPath);
        for (int run = 0; run < 2; ++run) {
            Query q(&conn);
            q.SetReadOnly(true);
            q.SetSQL(sql);
            try {
                q.Open();
            } catch (const DbError& e) {
                QFAIL(qPrintable(e.message()));
            }
            QVERIFY(!q.IsEmpty());
            if (!first.isEmpty()) QCOMPARE(q.Text(0, 0), first);
        }
        conn.Close();
        QFile file(dbPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), fileBefore);
    }

    // Whatever a database file brought with it or a statement asks for, no connection lets SQL
    // re-point the FTS3 tokenizer, write the schema by hand, use what is not marked harmless
    // (here a table-valued pragma) from a view, or run a stored trigger.
    void everyConnectionIsHardened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-write") << "read-write";
        QTest::newRow("read-only") << "read-only";
        QTest::newRow("in memory") << "in memory";
    }
    void everyConnectionIsHardened()
    {
        QFETCH(QString, kind);
        const QStringList trigger = {
            QStringLiteral("create table Fired(x)"),
            QStringLiteral("create trigger OnNewDep after insert on Dep begin insert into Fired values(1); end")};
        conn.Execute(QStringLiteral("create view ColumnsOfDep as select name from pragma_table_info('Dep')"));
        for (const QString& sql : trigger) conn.Execute(sql);
        conn.Close();
        Connection c;
        if (kind == u"read-write") c.Open(dbPath);
        if (kind == u"read-only") c.OpenReadOnly(dbPath);
        if (kind == u"in memory") {
            c.OpenInMemory();
            c.Execute(QStringLiteral("create view ColumnsOfDep as select name from pragma_table_info('Dep')"));
            c.Execute(QStringLiteral("create table Dep(PID, Caption)"));
            for (const QString& sql : trigger) c.Execute(sql);
        }
        const auto fails = [&c](const QString& sql) {
            try {
                Statement st(c.Handle(), sql);
                while (st.Step()) {
                }
                return false;
            } catch (const DbError&) {
                return true;
            }
        };
        QVERIFY(fails(QStringLiteral("select fts3_tokenizer('simple', fts3_tokenizer('porter'))")));
        QVERIFY(fails(QStringLiteral("select * from ColumnsOfDep")));
        if (kind != u"read-only") {
            c.Execute(QStringLiteral("insert into Dep(PID, Caption) values(1, 'x')"));
            {
                Statement fired(c.Handle(), QStringLiteral("select count(*) from Fired"));
                QVERIFY(fired.Step());
                QCOMPARE(sqlite3_column_int(fired.Handle(), 0), 0);
            }
            c.Execute(QStringLiteral("PRAGMA writable_schema=1"));
            QVERIFY(fails(QStringLiteral("update sqlite_master set sql = sql where name = 'ColumnsOfDep'")));
        }
        Statement trusted(c.Handle(), QStringLiteral("PRAGMA trusted_schema"));
        QVERIFY(trusted.Step());
        QCOMPARE(sqlite3_column_int(trusted.Handle(), 0), 0);
    }

    void readOnlyQueryReads()
    {
        conn.Execute(QStringLiteral("insert into Dep(ID,PID,Caption) values(3,1,'财务部')"));
        conn.Execute(QStringLiteral("insert into Asset(zcCode,zcName,zcAmount,zcUseDepID) values('00001','desk',100,3),"
                                    "('00002','pc',500,3),('00003','car',900,1)"));
        Query q(&conn);
        q.SetReadOnly(true);
        q.SetSQL(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2) "
            "select upper(a.zcName) as name, d.Caption, (select count(*) from Asset x where x.zcUseDepID = d.ID) as same, "
            "strftime('%Y', '2024-03-05') as y, (select max(i) from n) as m "
            "from Asset a join Dep d on d.ID = a.zcUseDepID left join AssetType t on t.ID = a.zcTypeID "
            "where a.zcAmount > (select min(zcAmount) from Asset) order by a.zcCode"));
        q.Open();
        QCOMPARE(q.RecordCount(), 2);
        QCOMPARE(q.Text(0, 0), QStringLiteral("PC"));
        QCOMPARE(q.Text(0, 1), QStringLiteral("财务部"));
        QCOMPARE(q.Text(0, 2), QStringLiteral("2"));
        QCOMPARE(q.Text(1, 3), QStringLiteral("2024"));
        QCOMPARE(q.Text(1, 4), QStringLiteral("2"));
    }

    void queryFieldsHaveKindsFromDeclaredTypes()
    {
        conn.Execute(QStringLiteral("insert into Asset(zcCode,zcName,zcPrice,zcInZDate,IsClear) values('00001','桌子',12.5,'2024-03-05',1)"));
        Query q(&conn);
        q.SetSQL(QStringLiteral("select ID, zcCode, zcPrice, zcInZDate, IsClear, zcMemo, max(zcCode) as m from Asset"));
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("id")).Kind(), FieldKind::Integer);
        QCOMPARE(q.FieldByName(QStringLiteral("zcprice")).Kind(), FieldKind::Float);
        QCOMPARE(q.FieldByName(QStringLiteral("zcInZDate")).Kind(), FieldKind::DateTime);
        QCOMPARE(q.FieldByName(QStringLiteral("IsClear")).Kind(), FieldKind::Boolean);
        QCOMPARE(q.FieldByName(QStringLiteral("zcCode")).Kind(), FieldKind::Text);
        QCOMPARE(q.FieldByName(QStringLiteral("zcInZDate")).AsDateTime().date(), QDate(2024, 3, 5));
        QVERIFY(q.FieldByName(QStringLiteral("IsClear")).AsBoolean());
        QVERIFY(q.FieldByName(QStringLiteral("zcMemo")).IsNull());
        QCOMPARE(q.FieldByName(QStringLiteral("m")).AsString(), QStringLiteral("00001"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.FieldByName(QStringLiteral("nope")));

        conn.Execute(QStringLiteral("insert into Asset(zcCode) values('00002')"));
        q.SetSQL(QStringLiteral("select a.zcCode, b.zcCode, b.ID from Asset a join Asset b on b.ID=a.ID+1"));
        q.Open();
        QCOMPARE(q.FieldName(1), QStringLiteral("zcCode_1"));
        QCOMPARE(q.FieldByName(QStringLiteral("zcCode")).AsString(), QStringLiteral("00001"));
        QCOMPARE(q.FieldByName(QStringLiteral("zcCode_1")).AsString(), QStringLiteral("00002"));
    }

    void cursorMovesStopAtTheEnds()
    {
        for (int i = 0; i < 3; ++i) conn.Execute(QStringLiteral("insert into Dep(PID,Caption) values(1,'d%1')").arg(i));
        Query q(&conn);
        q.SetSQL(QStringLiteral("select * from Dep order by ID"));
        q.Open();
        QCOMPARE(q.RecordCount(), 4);
        QCOMPARE(q.RecNo(), 1);
        q.Prior();
        QVERIFY(q.Bof());
        QCOMPARE(q.RecNo(), 1);
        q.Last();
        QCOMPARE(q.FieldByName(QStringLiteral("Caption")).AsString(), QStringLiteral("d2"));
        q.Next();
        QVERIFY(q.Eof());
        QCOMPARE(q.RecNo(), 4);
        int seen = 0;
        for (q.First(); !q.Eof(); q.Next()) ++seen;
        QCOMPARE(seen, 4);
        Query empty(&conn);
        empty.SetSQL(QStringLiteral("select * from Dep where ID<0"));
        empty.Open();
        QVERIFY(empty.Eof() && empty.Bof());
        QCOMPARE(empty.RecNo(), 0);
        QVERIFY(empty.Fields(0).IsNull());
    }

    void inPlaceEditingWritesTheTable()
    {
        Query q(&conn);
        q.SetSQL(QStringLiteral("select * from attachAsset where zcCode='00001'"));
        q.Open();
        q.Append();
        q.FieldByName(QStringLiteral("zcCode")).SetValue(QStringLiteral("00001"));
        q.FieldByName(QStringLiteral("Name")).SetValue(QStringLiteral("键盘"));
        q.FieldByName(QStringLiteral("Quantity")).SetValue(2.0);
        q.Post();
        QVERIFY(q.FieldByName(QStringLiteral("ID")).AsInteger() > 0);
        q.Edit();
        q.FieldByName(QStringLiteral("Name")).SetValue(QStringLiteral("鼠标"));
        q.Post();
        Query check(&conn);
        check.SetSQL(QStringLiteral("select Name, Quantity from attachAsset"));
        check.Open();
        QCOMPARE(check.RecordCount(), 1);
        QCOMPARE(check.Fields(0).AsString(), QStringLiteral("鼠标"));
        QCOMPARE(check.Fields(1).AsFloat(), 2.0);

        q.Edit();
        q.FieldByName(QStringLiteral("Name")).SetValue(QString(51, u'x'));  // wider than the column
        QVERIFY_THROWS_EXCEPTION(DbError, q.Post());
        q.Cancel();
        QCOMPARE(q.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("鼠标"));
        q.Delete();
        QCOMPARE(q.RecordCount(), 0);
        check.Open();
        QCOMPARE(check.RecordCount(), 0);
    }

    // A text too long for its column is named by the column's label in the table the statement
    // writes, by a statement of the program's or by in-place editing, and the database's own text,
    // which names the column, is left out; without a label, or when the table is not known for
    // sure, the column is named as the database names it, and its text follows.
    void aTooLongTextIsNamedByItsLabelInTheTableWritten_data()
    {
        QTest::addColumn<QString>("sql");  // empty: an in-place edit of attachAsset.zcCode
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("labelled");
        const QString x51 = u'\'' + QString(51, u'x') + u'\'';
        QTest::newRow("insert") << "Insert into ClearAsset(zcID,PZR)select 1," + x51 << "批准人" << true;
        QTest::newRow("update") << "update Asset set zcCode=" + x51 << "资产编号" << true;
        QTest::newRow("the same column in another table") << "insert into attachAsset(zcCode) values(" + x51 + ")"
                                                          << "主资产编号" << true;
        QTest::newRow("or replace, schema and quotes") << "insert or replace into main.\"Employee\"(EmpName) values(" + x51 + ")"
                                                       << "姓名" << true;
        QTest::newRow("in-place editing") << ""
                                          << "主资产编号" << true;
        QTest::newRow("a column without a label") << "update Asset set zcMemo=" + x51 << "zcMemo" << false;
        QTest::newRow("a table named after a prelude")
            << "with v(t) as (select " + x51 + ") insert into Asset(zcCode) select t from v"
            << "zcCode" << false;
    }
    void aTooLongTextIsNamedByItsLabelInTheTableWritten()
    {
        QFETCH(QString, sql);
        QFETCH(QString, field);
        QFETCH(bool, labelled);
        SqliteReason::UseColumnLabels(TestLabels);
        const auto forget = qScopeGuard([] { SqliteReason::UseColumnLabels(nullptr); });
        conn.Execute(QStringLiteral("insert into Asset(zcCode) values('00001')"));
        QString reason;
        try {
            if (sql.isEmpty()) {
                Query q(&conn);
                q.SetSQL(QStringLiteral("select * from attachAsset"));
                q.Open();
                q.Append();
                q.FieldByName(QStringLiteral("zcCode")).SetValue(QString(51, u'x'));
                q.Post();
            } else {
                conn.Execute(sql);
            }
        } catch (const DbError& e) {
            reason = e.message();
        }
        const QString sentence = QStringLiteral("内容超过字段长度（字段：%1，最多50个字符）。").arg(field);
        if (labelled)
            QCOMPARE(reason, sentence);
        else
            QVERIFY2(reason.startsWith(sentence + QStringLiteral("（CHECK constraint failed: ")), qPrintable(reason));
    }

    void transactionsRollBack()
    {
        conn.BeginTrans();
        conn.Execute(QStringLiteral("insert into Dep(PID,Caption) values(1,'x')"));
        conn.RollbackTrans();
        QVERIFY(!conn.InTransaction());
        conn.RollbackTrans();  // nothing open: no error
        Query q(&conn);
        q.SetSQL(QStringLiteral("select count(*) from Dep"));
        q.Open();
        QCOMPARE(q.Fields(0).AsInteger(), 1);
    }

    // A transaction guard that ends without Commit undoes its work, on an exception as on an early
    // return; one made inside another is a savepoint that undoes only its own part.
    void transactionGuardUndoesWhatWasNotCommitted()
    {
        conn.Execute(QStringLiteral("create table t(x)"));
        const auto rows = [&] {
            Query q(&conn);
            q.SetSQL(QStringLiteral("select group_concat(x,'') from (select x from t order by x)"));
            q.Open();
            return q.Fields(0).AsString();
        };
        const auto insert = [&](const char* x) { conn.Execute(QStringLiteral("insert into t values('%1')").arg(QLatin1String(x))); };
        {
            Transaction outer(conn);
            QVERIFY(!outer.Nested());
            insert("a");
            {
                Transaction undone(conn);
                QVERIFY(undone.Nested());
                insert("b");
            }
            QVERIFY(conn.InTransaction());
            try {
                Transaction failed(conn);
                insert("c");
                throw DbError(QStringLiteral("refused"));
            } catch (const DbError&) {
            }
            Transaction kept(conn);
            insert("d");
            kept.Commit();
            outer.Commit();
        }
        QVERIFY(!conn.InTransaction());
        QCOMPARE(rows(), QStringLiteral("ad"));
        {
            Transaction outer(conn);
            Transaction inner(conn);
            insert("e");
            inner.Commit();  // part of the outer one, which is not committed
        }
        QCOMPARE(rows(), QStringLiteral("ad"));
        Transaction outer(conn);
        Transaction late(conn);
        insert("f");
        late.Commit();
        late.Rollback();  // after Commit: nothing to undo
        outer.Commit();
        QCOMPARE(rows(), QStringLiteral("adf"));
    }

    // A commit that fails leaves the transaction open: the guard undoes it as it ends. A
    // transaction SQLite has ended itself ends every guard over it without an error.
    void transactionGuardEndsWhateverBecameOfIt()
    {
        conn.Execute(QStringLiteral("PRAGMA foreign_keys=ON"));
        conn.Execute(QStringLiteral("create table p(id integer primary key)"));
        conn.Execute(QStringLiteral("create table c(pid references p(id) deferrable initially deferred)"));
        {
            Transaction transaction(conn);
            conn.Execute(QStringLiteral("insert into c values(5)"));
            QVERIFY_THROWS_EXCEPTION(DbError, transaction.Commit());
            QVERIFY(conn.InTransaction());
        }
        QVERIFY(!conn.InTransaction());
        conn.Execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
        QCOMPARE(conn.Execute(QStringLiteral("delete from c")), 0);

        Transaction outer(conn);
        {
            Transaction inner(conn);
            conn.Execute(QStringLiteral("insert into p values(1)"));
            conn.Execute(QStringLiteral("ROLLBACK"));  // as SQLite does on a full disk
            inner.Rollback();
        }
        outer.Rollback();
        QVERIFY(!conn.InTransaction());
        QCOMPARE(conn.Execute(QStringLiteral("delete from p")), 0);
    }

    // SQLite may end a transaction on its own (a full disk, an I/O error); a raw ROLLBACK stands in
    // for that. Whatever way the unit then goes on writing, nothing of it is kept, its commit
    // fails, and the connection takes the next unit as usual.
    void aUnitWhoseTransactionSqliteEndedKeepsNothing_data()
    {
        QTest::addColumn<QString>("writeAfter");
        QTest::newRow("statement") << "execute";
        QTest::newRow("prepared insert") << "insert";
        QTest::newRow("nested unit") << "nested";
    }

    void aUnitWhoseTransactionSqliteEndedKeepsNothing()
    {
        QFETCH(QString, writeAfter);
        conn.Execute(QStringLiteral("create table t(x)"));
        TableInsert prepared(conn, QStringLiteral("t"), {QStringLiteral("x")});
        {
            Transaction unit(conn);
            conn.Execute(QStringLiteral("insert into t values('a')"));
            conn.Execute(QStringLiteral("ROLLBACK"));
            QVERIFY(conn.UnitLost());
            try {
                if (writeAfter == QLatin1String("execute")) {
                    conn.Execute(QStringLiteral("insert into t values('b')"));
                } else if (writeAfter == QLatin1String("insert")) {
                    prepared.SetText(0, "b");
                    prepared.Execute();
                } else {
                    Transaction inner(conn);
                    conn.Execute(QStringLiteral("insert into t values('b')"));
                    inner.Commit();
                }
                QFAIL("a write after the transaction ended was taken");
            } catch (const DbError& e) {
                QCOMPARE(e.message(), QStringLiteral("本次修改已被数据库撤销，数据没有保存。"));
            }
            QCOMPARE(Refusal([&] { unit.Commit(); }), QStringLiteral("本次修改已被数据库撤销，数据没有保存。"));
        }
        QVERIFY(!conn.UnitLost());
        QCOMPARE(conn.Execute(QStringLiteral("delete from t")), 0);
        Transaction next(conn);
        conn.Execute(QStringLiteral("insert into t values('c')"));
        next.Commit();
        QCOMPARE(conn.Execute(QStringLiteral("delete from t")), 1);
    }

    // While writes to the file are refused (a pass reads the file on another connection), every
    // change of the schema or of what is attached is refused as a write is, also after a read-only
    // statement was prepared meanwhile (its own check takes the refusal's place while it prepares).
    // Once the refusal ends the same statement goes through.
    void changesOfTheFileAreRefusedWhileWritesAre_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("alter table") << "alter table Dep add column Extra text";
        QTest::newRow("reindex") << "reindex";
        QTest::newRow("analyze") << "analyze";
        QTest::newRow("attach") << "attach ':memory:' as more";
        QTest::newRow("detach") << "detach side";
    }
    void changesOfTheFileAreRefusedWhileWritesAre()
    {
        QFETCH(QString, sql);
        conn.Execute(QStringLiteral("attach ':memory:' as side"));
        conn.Execute(QStringLiteral("analyze"));  // else ANALYZE would be refused as it creates its table
        const QString refusal = SqliteReason::WritesRefused() + QStringLiteral("（not authorized）");
        {
            WritesRefused refused(conn);
            QCOMPARE(Refusal([&] { conn.Execute(sql); }), refusal);
            Statement reading(conn.Handle(), QStringLiteral("select count(*) from Dep"), Statement::Access::ReadOnly);
            QVERIFY(reading.Step());
            QCOMPARE(Refusal([&] { conn.Execute(sql); }), refusal);
            QCOMPARE(Refusal([&] { conn.Execute(QStringLiteral("insert into Dep(PID,Caption) values(0,'x')")); }), refusal);
        }
        conn.Execute(sql);
    }

    // A savepoint that cannot be undone is not committed with the rest: the whole transaction is
    // undone, and the outer unit, which goes on, can neither write more nor commit.
    void aNestedUnitThatCannotBeUndoneTakesTheOuterUnitWithIt()
    {
        conn.Execute(QStringLiteral("create table t(x)"));
        const auto refuseRollbackTo = [](void*, int action, const char* operation, const char*, const char*, const char*) {
            return action == SQLITE_SAVEPOINT && qstrcmp(operation, "ROLLBACK") == 0 ? SQLITE_DENY : SQLITE_OK;
        };
        {
            Transaction outer(conn);
            conn.Execute(QStringLiteral("insert into t values('a')"));
            sqlite3_set_authorizer(conn.Handle(), refuseRollbackTo, nullptr);
            {
                Transaction inner(conn);
                conn.Execute(QStringLiteral("insert into t values('b')"));
            }
            sqlite3_set_authorizer(conn.Handle(), nullptr, nullptr);
            QVERIFY(!conn.InTransaction());
            QVERIFY_THROWS_EXCEPTION(DbError, conn.Execute(QStringLiteral("insert into t values('c')")));
            QVERIFY_THROWS_EXCEPTION(DbError, outer.Commit());
        }
        QCOMPARE(conn.Execute(QStringLiteral("delete from t")), 0);
    }

    // A unit that must read what it is about to change takes the write lock as it begins: while it
    // is open another connection can read but not write, and waits for it.
    void anImmediateUnitHoldsTheWriteLockFromItsStart()
    {
        Connection other;
        other.Open(dbPath);
        sqlite3_busy_timeout(other.Handle(), 0);
        {
            Transaction unit(conn, Connection::Lock::Immediate);
            QVERIFY_THROWS_EXCEPTION(DbError, other.Execute(QStringLiteral("insert into Dep(PID,Caption) values(1,'x')")));
            unit.Commit();
        }
        QCOMPARE(other.Execute(QStringLiteral("insert into Dep(PID,Caption) values(1,'x')")), 1);
    }

    void sqlTextLiterals_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quote doubled, trimmed") << SqlText::QuotedTrimmed(QStringLiteral("  O'Brien ")) << QStringLiteral("'O''Brien'");
        QTest::newRow("empty") << SqlText::QuotedTrimmed(QString()) << QStringLiteral("''");
        QTest::newRow("full-width space kept") << SqlText::QuotedTrimmed(QStringLiteral("\u3000王\u3000\t")) << QStringLiteral("'\u3000王\u3000'");
        QTest::newRow("number") << SqlText::Number(1234.5) << QStringLiteral("1234.5");
        QTest::newRow("whole number") << SqlText::Number(-3) << QStringLiteral("-3");
        QTest::newRow("small") << SqlText::Number(0.0001) << QStringLiteral("0.0001");
        QTest::newRow("date") << SqlText::Date(QDate(2024, 1, 9)) << QStringLiteral("'2024-01-09'");
        QTest::newRow("no date") << SqlText::Date(QDate()) << QStringLiteral("'1900-01-01'");
    }
    void sqlTextLiterals()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // Typed search text is text: wildcards and the escape character match only themselves.
    void likeContainingMatchesTheTextItself_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("plain, blanks kept") << " 桌" << "'% 桌%' escape '\\'" << QStringList{"大 桌"};
        QTest::newRow("underscore") << "_" << "'%\\_%' escape '\\'" << QStringList{"a_b"};
        QTest::newRow("percent") << "0%" << "'%0\\%%' escape '\\'" << QStringList{"100%"};
        QTest::newRow("escape character") << "\\" << "'%\\\\%' escape '\\'" << QStringList{"c\\d"};
        QTest::newRow("quote") << "O'N" << "'%O''N%' escape '\\'" << QStringList{"O'Neil"};
    }
    void likeContainingMatchesTheTextItself()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QStringList, found);
        QCOMPARE(SqlText::LikeContaining(text), pattern);
        for (const char* name : {"大 桌", "a_b", "axb", "100%", "1000", "c\\d", "O'Neil"})
            conn.Execute(QStringLiteral("insert into Dep(PID,Caption) values(1,%1)").arg(SqlText::QuotedTrimmed(QString::fromUtf8(name))));
        Query q(&conn);
        q.SetSQL(QStringLiteral("select Caption from Dep where Caption like ") + pattern + QStringLiteral(" order by ID"));
        q.Open();
        QStringList names;
        for (int row = 0; row < q.RecordCount(); ++row) names << q.Text(row, 0);
        QCOMPARE(names, found);
    }

    // A watch looks in on the statements stepped while it lives and on none after it: a long
    // statement after its end runs clean. Its room is wiped after its end, as freed memory may be:
    // a handler left behind would call into it and break that statement.
    void aStepWatchLooksInOnlyWhileItLives()
    {
        int looks = 0;
        alignas(StepWatch) std::byte room[sizeof(StepWatch)];
        auto* watch = new (room) StepWatch(conn, [&looks] {
            ++looks;
            return true;
        });
        Statement during(conn.Handle(), LongCount);
        QCOMPARE(CountOf(during), qint64(200000));
        QVERIFY(looks > 10);
        QVERIFY(!watch->Stopped());
        watch->~StepWatch();
        std::memset(room, 0, sizeof room);

        const int looksWhileItLived = looks;
        Statement after(conn.Handle(), LongCount);
        qint64 count = 0;
        QVERIFY_THROWS_NO_EXCEPTION(count = CountOf(after));
        QCOMPARE(count, qint64(200000));
        QCOMPARE(looks, looksWhileItLived);
    }

    // Inside a look, the connection being stepped is not entered again: every use, closing an open
    // query too, fails at once with the refusal, which stops nothing; another connection serves,
    // and after the look the connection does too.
    void aLookRefusesTheSteppedConnection_data()
    {
        QTest::addColumn<Use>("use");
        QTest::newRow("prepare") << Use([](Connection& c) { Statement(c.Handle(), QStringLiteral("select 1")); });
        QTest::newRow("execute") << Use([](Connection& c) { c.Execute(QStringLiteral("update Dep set Caption = Caption")); });
        QTest::newRow("open a query") << Use([](Connection& c) {
            Query q(&c);
            q.SetSQL(QStringLiteral("select 1"));
            q.Open();
        });
        QTest::newRow("begin a transaction") << Use([](Connection& c) { c.BeginTrans(); });
        QTest::newRow("watch it again") << Use([](Connection& c) { StepWatch(c, [] { return true; }); });
    }
    void aLookRefusesTheSteppedConnection()
    {
        QFETCH(Use, use);
        Statement prepared(conn.Handle(), QStringLiteral("select 1"));
        Query open(&conn);
        open.SetSQL(QStringLiteral("select 3"));
        open.Open();
        bool openClosed = true;
        sqlite3* const handle = conn.Handle();
        bool preparedOnTheHandle = true;
        Connection other;
        other.OpenInMemory();
        QStringList refusals;
        qint64 otherCount = 0;
        bool preparedStepped = true;
        {
            StepWatch watch(conn, [&] {
                if (!refusals.isEmpty()) return true;
                try {
                    use(conn);
                    refusals << QString();
                } catch (const DbError& e) {
                    refusals << e.message();
                }
                try {
                    prepared.Step();
                } catch (const DbError&) {
                    preparedStepped = false;
                }
                try {
                    Statement(handle, QStringLiteral("select 2"));
                } catch (const DbError&) {
                    preparedOnTheHandle = false;
                }
                try {
                    open.Close();
                } catch (const DbError&) {
                    openClosed = false;
                }
                Statement beside(other.Handle(), QStringLiteral("select 7"));
                otherCount = CountOf(beside);
                return true;
            });
            Statement stepped(conn.Handle(), LongCount);
            QCOMPARE(CountOf(stepped), qint64(200000));
        }
        QCOMPARE(refusals, QStringList{QStringLiteral("数据库正在执行查询，查询结束前不能再使用它。")});
        QVERIFY(!preparedStepped);
        QVERIFY(!preparedOnTheHandle);
        QVERIFY(!openClosed);
        QCOMPARE(open.Fields(0).AsInteger(), 3);
        QCOMPARE(otherCount, qint64(7));
        use(conn);
        if (conn.InTransaction()) conn.RollbackTrans();
        QVERIFY(prepared.Step());
    }

    // A call posted through the watch that comes due inside a look is held, and posted again when
    // the watch ends; one whose receiver is gone by then is dropped.
    void aCallDueInsideALookWaitsForTheWatchsEnd()
    {
        QObject receiver;
        auto goneReceiver = std::make_unique<QObject>();
        int calls = 0, callsInsideALook = 0, callsOfTheGone = 0;
        StepWatch::PostCall(&receiver, [&] {
            ++calls;
            if (StepWatch::LookingIn()) ++callsInsideALook;
        });
        StepWatch::PostCall(goneReceiver.get(), [&] { ++callsOfTheGone; });
        {
            int looks = 0;
            StepWatch watch(conn, [&] {
                if (++looks == 2) {
                    QCoreApplication::processEvents();
                    goneReceiver.reset();
                }
                return true;
            });
            Statement stepped(conn.Handle(), LongCount);
            QCOMPARE(CountOf(stepped), qint64(200000));
            QCoreApplication::processEvents();
            QCOMPARE(calls, 0);
        }
        QTRY_COMPARE(calls, 1);
        QCOMPARE(callsInsideALook, 0);
        QCoreApplication::processEvents();
        QCOMPARE(callsOfTheGone, 0);
    }

    void backupMakesAWholeDatabase()
    {
        conn.Execute(QStringLiteral("insert into Dep(PID,Caption) values(1,'x')"));
        const QString target = dir.filePath(QStringLiteral("copy.bak"));
        DatabaseFile::Backup(conn, target);
        Connection copy;
        copy.Open(target);
        Query q(&copy);
        q.SetSQL(QStringLiteral("PRAGMA integrity_check"));
        q.Open();
        QCOMPARE(q.Fields(0).AsString(), QStringLiteral("ok"));
        q.SetSQL(QStringLiteral("select count(*) from Dep"));
        q.Open();
        QCOMPARE(q.Fields(0).AsInteger(), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseFile::Backup(conn, dir.filePath(QStringLiteral("no/such/folder/x.bak"))));
    }
};

QTEST_MAIN(TestDb)
#include "tst_db.moc"
