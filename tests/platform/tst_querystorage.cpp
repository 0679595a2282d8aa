// How a data set keeps its rows: every column type read back as stored, in-place editing, sort and
// filter over the stored cells, reading rows one at a time, and the reused row insert.
#include "TestAppFolder.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/TableInsert.h"
#include "platform/widgets/QueryModel.h"
#include <QTemporaryDir>
#include <QTest>

namespace {

// Columns of every declared kind, and one without a declared type.
const char* const TableSQL = "create table T(ID INTEGER PRIMARY KEY AUTOINCREMENT, I INTEGER, R REAL, D DATETIME, "
                             "S TEXT, B BOOLEAN, X)";

QList<qint64> Ids(const Query& query, const std::vector<int>& rows)
{
    QList<qint64> ids;
    for (const int row : rows) ids << query.RawValue(row, 0).toLongLong();
    return ids;
}

}  // namespace

class TestQueryStorage : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    Connection conn;

    void Insert(const QString& values) { conn.Execute(QStringLiteral("insert into T(I,R,D,S,B,X) values(%1)").arg(values)); }
    void OpenAll(Query& q)
    {
        q.SetSQL(QStringLiteral("select ID,I,R,D,S,B,X from T order by ID"));
        q.Open();
    }

private slots:
    void init()
    {
        const QString path = dir.filePath(QStringLiteral("%1.db").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        TestAppFolder::CreateDatabase(path);
        conn.Open(path);
        conn.Execute(QString::fromLatin1(TableSQL));
    }
    void cleanup() { conn.Close(); }

    void valuesReadBackAsStored_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QVariant>("raw");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        const QDateTime day(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("null integer") << "I" << "NULL" << QVariant() << "" << QVariant();
        QTest::newRow("integer beyond 2^53") << "I" << "9007199254740993" << QVariant(qint64(9007199254740993LL))
                                             << "9007199254740993" << QVariant(qint64(9007199254740993LL));
        QTest::newRow("smallest integer") << "I" << "-9223372036854775808" << QVariant(std::numeric_limits<qint64>::min())
                                          << "-9223372036854775808" << QVariant(std::numeric_limits<qint64>::min());
        QTest::newRow("real with four decimals") << "R" << "1234.5678" << QVariant(1234.5678) << "1234.5678" << QVariant(1234.5678);
        QTest::newRow("negative money") << "R" << "-0.0001" << QVariant(-0.0001) << "-0.0001" << QVariant(-0.0001);
        // The text of a double keeps 15 significant digits, as the forms always showed it.
        QTest::newRow("real at full precision") << "R" << "123456789.123456" << QVariant(123456789.123456)
                                                << "123456789.123456" << QVariant(123456789.123456);
        QTest::newRow("real rounded to 15 digits") << "R" << "0.1+0.2" << QVariant(0.1 + 0.2) << "0.3" << QVariant(0.1 + 0.2);
        QTest::newRow("date") << "D" << "'2024-03-05'" << QVariant(QStringLiteral("2024-03-05")) << "2024-03-05" << QVariant(day);
        QTest::newRow("date with time") << "D" << "'2024-03-05 13:45:09'" << QVariant(QStringLiteral("2024-03-05 13:45:09"))
                                        << "2024-03-05 13:45:09" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(13, 45, 9)));
        QTest::newRow("date at midnight keeps its time") << "D" << "'2024-03-05 00:00:00'"
                                                         << QVariant(QStringLiteral("2024-03-05 00:00:00")) << "2024-03-05" << QVariant(day);
        QTest::newRow("date in another form stays text") << "D" << "'2024-03-05T13:45'" << QVariant(QStringLiteral("2024-03-05T13:45"))
                                                         << "2024-03-05 13:45:00" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(13, 45)));
        QTest::newRow("impossible date stays text") << "D" << "'2024-02-30'" << QVariant(QStringLiteral("2024-02-30"))
                                                    << "2024-02-30" << QVariant(QStringLiteral("2024-02-30"));
        QTest::newRow("date of year 1") << "D" << "'0001-01-01'" << QVariant(QStringLiteral("0001-01-01")) << "0001-01-01"
                                        << QVariant(QDateTime(QDate(1, 1, 1), QTime(0, 0)));
        QTest::newRow("empty text is no null") << "S" << "''" << QVariant(QString()) << "" << QVariant(QString(""));
        QTest::newRow("null text") << "S" << "NULL" << QVariant() << "" << QVariant();
        QTest::newRow("chinese text") << "S" << "'办公桌 A-1'" << QVariant(QStringLiteral("办公桌 A-1")) << "办公桌 A-1"
                                      << QVariant(QStringLiteral("办公桌 A-1"));
        QTest::newRow("yes") << "B" << "1" << QVariant(qint64(1)) << "True" << QVariant(true);
        QTest::newRow("jet yes") << "B" << "-1" << QVariant(qint64(-1)) << "True" << QVariant(true);
        QTest::newRow("no") << "B" << "0" << QVariant(qint64(0)) << "False" << QVariant(false);
    }

    void valuesReadBackAsStored()
    {
        QFETCH(QString, column);
        QFETCH(QString, literal);
        QFETCH(QVariant, raw);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        conn.Execute(QStringLiteral("insert into T(%1) values(%2)").arg(column, literal));
        Query q(&conn);
        q.SetSQL(QStringLiteral("select %1 from T").arg(column));
        q.Open();
        QCOMPARE(q.RawValue(0, 0).isNull(), raw.isNull());
        QCOMPARE(q.IsNull(0, 0), raw.isNull());
        QCOMPARE(q.Fields(0).IsNull(), raw.isNull());
        if (!raw.isNull()) QCOMPARE(q.RawValue(0, 0), raw);
        QCOMPARE(q.Text(0, 0), text);
        QCOMPARE(q.Fields(0).AsString(), text);
        QCOMPARE(q.Value(0, 0), value);
        QCOMPARE(q.Fields(0).Value(), value);
        if (column == u"I") QCOMPARE(q.Fields(0).AsInteger(), raw.toLongLong());
        if (column == u"R") QCOMPARE(q.Fields(0).AsFloat(), raw.toDouble());
        if (column == u"D") QCOMPARE(q.Fields(0).AsDateTime(), DbValue::ToDateTime(raw));
        // The stored bytes of a text, without a conversion; nothing for a value stored otherwise.
        const auto utf8 = q.Fields(0).AsUtf8();
        QCOMPARE(utf8.has_value(), column == u"S" && !raw.isNull());
        if (utf8) QCOMPARE(QString::fromUtf8(utf8->data(), qsizetype(utf8->size())), text);
    }

    void textsRepeatedAndDistinctReadBack()
    {
        // A column of a few repeated names followed by thousands of distinct codes: the store stops
        // looking for repeats part-way, and every text still reads back as written.
        conn.BeginTrans();
        for (int i = 0; i < 5000; ++i)
            Insert(QStringLiteral("NULL,NULL,NULL,'%1',NULL,NULL").arg(i < 300 ? QStringLiteral("名称%1").arg(i % 3) : QStringLiteral("编码%1").arg(i)));
        conn.CommitTrans();
        Query q(&conn);
        OpenAll(q);
        QCOMPARE(q.RecordCount(), 5000);
        for (int i = 0; i < 5000; ++i) {
            const QString expected = i < 300 ? QStringLiteral("名称%1").arg(i % 3) : QStringLiteral("编码%1").arg(i);
            if (q.Text(i, 4) != expected) QFAIL(qPrintable(QStringLiteral("row %1: %2").arg(i).arg(q.Text(i, 4))));
        }
    }

    void columnChangingTypeBetweenRows()
    {
        Insert(QStringLiteral("NULL,NULL,NULL,NULL,NULL,NULL"));
        Insert(QStringLiteral("NULL,NULL,NULL,NULL,NULL,7"));
        Insert(QStringLiteral("NULL,NULL,NULL,NULL,NULL,'seven'"));
        Insert(QStringLiteral("NULL,NULL,NULL,NULL,NULL,7.25"));
        Insert(QStringLiteral("'12',NULL,'1900-01-01',5,NULL,NULL"));  // text in an integer column, a number in text
        Query q(&conn);
        OpenAll(q);
        // A column without a declared type takes its kind from the first value that is not Null.
        QCOMPARE(q.Kind(6), FieldKind::Integer);
        QCOMPARE(q.RawValue(0, 6), QVariant());
        QCOMPARE(q.RawValue(1, 6), QVariant(qint64(7)));
        QCOMPARE(q.RawValue(2, 6), QVariant(QStringLiteral("seven")));
        QCOMPARE(q.RawValue(3, 6), QVariant(7.25));
        QCOMPARE(q.Text(2, 6), QStringLiteral("seven"));
        QCOMPARE(q.Text(3, 6), QStringLiteral("7.25"));
        // SQLite keeps '12' in an INTEGER column as the integer 12, and 5 in a TEXT column as text.
        QCOMPARE(q.RawValue(4, 1), QVariant(qint64(12)));
        QCOMPARE(q.RawValue(4, 4), QVariant(QStringLiteral("5")));
        q.MoveTo(2);
        QVERIFY_THROWS_EXCEPTION(DbError, q.Fields(6).AsInteger());
        q.MoveTo(3);
        QCOMPARE(q.Fields(6).AsInteger(), 7);
        QCOMPARE(q.Fields(6).AsFloat(), 7.25);
    }

    void emptyAndSingleRowResults()
    {
        Query q(&conn);
        OpenAll(q);
        QVERIFY(q.IsEmpty());
        QCOMPARE(q.RecNo(), 0);
        QVERIFY(q.Eof() && q.Bof());
        QVERIFY(q.Fields(1).IsNull());
        QCOMPARE(q.Fields(1).AsInteger(), 0);
        QCOMPARE(q.Fields(4).AsString(), QString());
        QCOMPARE(q.FieldCount(), 7);

        Insert(QStringLiteral("1,2.5,'2024-01-02','a',1,NULL"));
        OpenAll(q);
        QCOMPARE(q.RecordCount(), 1);
        QVERIFY(!q.Eof());
        q.Next();
        QVERIFY(q.Eof());
        QCOMPARE(q.Fields(4).AsString(), QStringLiteral("a"));
    }

    void appendEditPostCancel()
    {
        Query q(&conn);
        q.SetSQL(QStringLiteral("select * from T"));
        q.Open();
        q.Append();
        q.FieldByName(QStringLiteral("I")).SetValue(qint64(9007199254740993LL));
        q.FieldByName(QStringLiteral("R")).SetValue(0.1234);
        q.FieldByName(QStringLiteral("D")).SetValue(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        q.FieldByName(QStringLiteral("S")).SetValue(QString(""));
        q.FieldByName(QStringLiteral("B")).SetValue(true);
        q.Post();
        // The posted row reads as the table now holds it.
        const auto check = [](Query& query) {
            QCOMPARE(query.FieldByName(QStringLiteral("I")).AsInteger(), 9007199254740993LL);
            QCOMPARE(query.FieldByName(QStringLiteral("R")).AsFloat(), 0.1234);
            QCOMPARE(query.FieldByName(QStringLiteral("D")).AsString(), QStringLiteral("2024-05-06 07:08:09"));
            QVERIFY(!query.FieldByName(QStringLiteral("S")).IsNull());
            QCOMPARE(query.FieldByName(QStringLiteral("S")).AsString(), QString());
            QVERIFY(query.FieldByName(QStringLiteral("B")).AsBoolean());
            QVERIFY(query.FieldByName(QStringLiteral("X")).IsNull());
        };
        check(q);
        QCOMPARE(q.FieldByName(QStringLiteral("ID")).AsInteger(), 1);
        q.Open();
        check(q);

        q.Edit();
        q.FieldByName(QStringLiteral("S")).SetValue(QStringLiteral("改过"));
        q.FieldByName(QStringLiteral("D")).SetValue(QDate(2025, 1, 1));
        QCOMPARE(q.FieldByName(QStringLiteral("S")).AsString(), QStringLiteral("改过"));
        q.Cancel();
        QCOMPARE(q.FieldByName(QStringLiteral("S")).AsString(), QString());
        QCOMPARE(q.FieldByName(QStringLiteral("D")).AsString(), QStringLiteral("2024-05-06 07:08:09"));

        q.Edit();
        q.FieldByName(QStringLiteral("D")).SetValue(QDate(2025, 1, 1));
        q.FieldByName(QStringLiteral("I")).Clear();
        q.Post();
        QCOMPARE(q.RawValue(0, q.FindField(QStringLiteral("D"))), QVariant(QStringLiteral("2025-01-01")));
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("D")).AsString(), QStringLiteral("2025-01-01"));
        QVERIFY(q.FieldByName(QStringLiteral("I")).IsNull());

        q.Append();
        QCOMPARE(q.RecordCount(), 2);
        q.Cancel();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.RecNo(), 1);
    }

    void deletingTheLastRowLeavesTheCursorOnTheNewLast()
    {
        for (int i = 1; i <= 3; ++i) Insert(QStringLiteral("%1,NULL,NULL,'r%1',NULL,NULL").arg(i));
        Query q(&conn);
        q.SetSQL(QStringLiteral("select * from T order by ID"));
        q.Open();
        q.Last();
        q.Delete();
        QCOMPARE(q.RecordCount(), 2);
        QCOMPARE(q.RecNo(), 2);
        QVERIFY(!q.Eof());
        QCOMPARE(q.FieldByName(QStringLiteral("S")).AsString(), QStringLiteral("r2"));
        q.First();
        q.Delete();
        QCOMPARE(q.FieldByName(QStringLiteral("S")).AsString(), QStringLiteral("r2"));
        q.Delete();
        QVERIFY(q.IsEmpty());
        QVERIFY(q.Eof() && q.Bof());
        QCOMPARE(q.RecNo(), 0);
    }

    void sortAndFilterOnEachType_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<qint64>>("ascending");  // IDs; Null first
        QTest::addColumn<QList<qint64>>("descending");  // equal values keep their order
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<qint64>>("filtered");
        QTest::newRow("integer") << "I" << QList<qint64>{4, 1, 3, 2} << QList<qint64>{2, 3, 1, 4} << "9007199254740993" << QList<qint64>{2};
        QTest::newRow("real") << "R" << QList<qint64>{4, 2, 3, 1} << QList<qint64>{1, 3, 2, 4} << "0.5" << QList<qint64>{3};
        QTest::newRow("date") << "D" << QList<qint64>{4, 1, 3, 2} << QList<qint64>{2, 3, 1, 4} << "2024-01-02 10:00:00" << QList<qint64>{3};
        QTest::newRow("text") << "S" << QList<qint64>{4, 2, 3, 1} << QList<qint64>{1, 3, 2, 4} << "b" << QList<qint64>{3};
        QTest::newRow("boolean") << "B" << QList<qint64>{4, 2, 1, 3} << QList<qint64>{1, 3, 2, 4} << "是" << QList<qint64>{1, 3};
    }

    void sortAndFilterOnEachType()
    {
        QFETCH(QString, field);
        QFETCH(QList<qint64>, ascending);
        QFETCH(QList<qint64>, descending);
        QFETCH(QString, filter);
        QFETCH(QList<qint64>, filtered);
        Insert(QStringLiteral("-5,10.25,'2024-01-02','C',1,NULL"));
        Insert(QStringLiteral("9007199254740993,-1,'2025-06-30 08:00:00','a',0,NULL"));
        Insert(QStringLiteral("7,0.5,'2024-01-02 10:00:00','b',-1,NULL"));
        Insert(QStringLiteral("NULL,NULL,NULL,NULL,NULL,NULL"));
        Query q(&conn);
        OpenAll(q);
        QueryModel model;
        model.SetQuery(&q);
        GridColumn column;
        column.name = QStringLiteral("col");
        column.fieldName = field;
        model.AddColumn(column);
        model.sort(0, Qt::AscendingOrder);
        QCOMPARE(Ids(q, model.Rows()), ascending);
        model.sort(0, Qt::DescendingOrder);
        QCOMPARE(Ids(q, model.Rows()), descending);
        model.ClearSort();
        model.SetValueFilter(0, filter);
        QCOMPARE(Ids(q, model.Rows()), filtered);
    }

    void forEachRowHoldsOneRowAtATime()
    {
        for (int i = 1; i <= 3; ++i) Insert(QStringLiteral("%1,%1.5,'2024-01-0%1','r%1',NULL,NULL").arg(i));
        Query q(&conn);
        q.SetSQL(QStringLiteral("select I,R,D,S from T order by ID"));
        QStringList seen;
        q.ForEachRow([&] {
            QCOMPARE(q.RecordCount(), 1);
            QDate date;
            QTime time;
            QVERIFY(q.Fields(2).AsDateParts(date, time));
            const auto utf8 = q.Fields(3).AsUtf8();
            QVERIFY(utf8 && !q.Fields(0).AsUtf8());
            seen << QStringLiteral("%1|%2|%3|%4").arg(q.Fields(0).AsInteger()).arg(q.Fields(1).AsFloat()).arg(date.toString(Qt::ISODate), QString::fromUtf8(utf8->data(), qsizetype(utf8->size())));
        });
        QCOMPARE(seen, (QStringList{"1|1.5|2024-01-01|r1", "2|2.5|2024-01-02|r2", "3|3.5|2024-01-03|r3"}));
        QVERIFY(!q.Active());

        // A failing visit ends the reading, closes the query and reaches the caller.
        int visits = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, q.ForEachRow([&] {
            if (++visits == 2) throw DbError(QStringLiteral("stop"));
        }));
        QCOMPARE(visits, 2);
        QVERIFY(!q.Active());
        int none = 0;
        q.SetSQL(QStringLiteral("select * from T where 1=2"));
        q.ForEachRow([&] { ++none; });
        QCOMPARE(none, 0);
    }

    void tableInsertWritesEachRowWithItsOwnValues()
    {
        TableInsert insert(conn, QStringLiteral("T"), {QStringLiteral("I"), QStringLiteral("D"), QStringLiteral("S")});
        QCOMPARE(insert.Column(QStringLiteral("s")), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, insert.Column(QStringLiteral("R")));
        insert.SetValue(0, qint64(9007199254740993LL));
        insert.SetValue(1, QDate(2024, 2, 29));
        insert.SetValue(2, QStringLiteral("第一"));
        insert.Execute();
        insert.SetValue(2, QStringLiteral("第二"));  // the other values of the last row are not kept
        insert.Execute();
        Query q(&conn);
        q.SetSQL(QStringLiteral("select coalesce(I,'-')||'|'||coalesce(D,'-')||'|'||S from T order by ID"));
        q.Open();
        QCOMPARE(q.Text(0, 0), QStringLiteral("9007199254740993|2024-02-29|第一"));
        QCOMPARE(q.Text(1, 0), QStringLiteral("-|-|第二"));
        // A refused row leaves the insert ready for the next.
        conn.Execute(QStringLiteral("create trigger NoX before insert on T when new.S='x' begin select raise(abort, 'x refused'); end"));
        TestAppFolder::RunTriggers(conn);
        insert.SetValue(0, 5);
        insert.SetValue(2, QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(DbError, insert.Execute());
        insert.SetValue(2, QStringLiteral("y"));
        insert.Execute();
        q.Open();
        QCOMPARE(q.RecordCount(), 3);
        QCOMPARE(q.Text(2, 0), QStringLiteral("-|-|y"));
    }

    // Values already in their stored form go in as they are: the type and the bytes SQLite keeps.
    void tableInsertWritesStoredFormsAsTheyAre()
    {
        TableInsert insert(conn, QStringLiteral("T"), {QStringLiteral("I"), QStringLiteral("R"), QStringLiteral("D"), QStringLiteral("S"), QStringLiteral("X")});
        const auto lastRow = [&] {
            Query q(&conn);
            q.SetSQL(QStringLiteral("select typeof(I)||':'||quote(I)||'|'||typeof(R)||':'||quote(R)||'|'||quote(D)||'|'||"
                                    "typeof(S)||':'||hex(S)||'|'||quote(X) from T order by ID desc limit 1"));
            q.Open();
            return q.Text(0, 0);
        };
        insert.SetInteger(0, 9007199254740993LL);
        insert.SetFloat(1, 0.1 + 0.2);
        insert.SetDateTime(2, QDate(2024, 2, 29), QTime(0, 0));
        insert.SetText(3, "第一");
        insert.SetText(4, "x");
        insert.Execute();
        QCOMPARE(lastRow(), QStringLiteral("integer:9007199254740993|real:3.00000000000000044408e-01|'2024-02-29'|text:E7ACACE4B880|'x'"));
        // Each text keeps its own bytes; a shorter text after a longer one leaves nothing of it behind;
        // an empty text is no Null; a NUL inside a text is kept.
        insert.SetText(3, std::string_view("a\0b", 3));
        insert.SetText(4, {});
        insert.SetDateTime(2, QDate(1, 1, 1), QTime(23, 59, 59));
        insert.Execute();
        QCOMPARE(lastRow(), QStringLiteral("null:NULL|null:NULL|'0001-01-01 23:59:59'|text:610062|''"));
        insert.SetText(3, "ab");
        insert.Execute();
        QCOMPARE(lastRow(), QStringLiteral("null:NULL|null:NULL|NULL|text:6162|NULL"));

        // The width of a text column still counts characters, so a Chinese name of the full width goes in.
        conn.Execute(QStringLiteral("create table W(S TEXT CHECK(length(S) <= 3))"));
        TableInsert narrow(conn, QStringLiteral("W"), {QStringLiteral("S")});
        narrow.SetText(0, "资产名");
        narrow.Execute();
        narrow.SetText(0, "资产名称");
        QVERIFY_THROWS_EXCEPTION(DbError, narrow.Execute());
    }

    void largePageCacheIsGivenBack()
    {
        const auto cacheSize = [&] {
            Query q(&conn);
            q.SetSQL(QStringLiteral("PRAGMA cache_size"));
            q.Open();
            return q.Fields(0).AsInteger();
        };
        const qint64 before = cacheSize();
        {
            const LargePageCache cache(conn, 4096);
            QCOMPARE(cacheSize(), -4096);
        }
        QCOMPARE(cacheSize(), before);
    }
};

QTEST_MAIN(TestQueryStorage)
#include "tst_querystorage.moc"
