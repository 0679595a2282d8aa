#include "TestAppFolder.h"
#include "WorkCounts.h"
#include "core/uDM.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/PagedRows.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteReason.h"
#include "platform/db/Statement.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/QueryModel.h"
#include <QTableView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <limits>
#include <memory>
#include <thread>
#include <sqlite3.h>

using WorkProbe::Work;

Q_DECLARE_METATYPE(Query::GridCounting)

// A grid in grid mode (rows read as they are shown) must show, sort, filter, total, select and
// export exactly as the same grid over the loaded rows.
namespace {

// Names that test the collation: pinyin order of Han characters, letter case ignored, Null first,
// ties in the list's order; amounts that drift when summed naively; dates with and without time.
void AddAssets(TestAppFolder& folder)
{
    folder.Exec({
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('10','桌子',5,1200.5,'2024-03-05',0)"),
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('9','椅子',10,0.1,'2023-12-31',0)"),
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('100',NULL,5,NULL,NULL,0)"),
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('B2','apple',100,0.2,'2024-01-15 08:30:00',0)"),
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('a1','桌子',NULL,0.25,'2022-06-01',0)"),
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('c3','Apple',3,-7,'2022-06-01',0)"),
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('d4','电脑',3,1e15,'2021-01-01',0)"),
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('e5','APPLE',3,0.3,'2021-01-01',1)"),
    });
}

// The list read newest first, with a look-up join, as the main list joins its names.
const QString ListSql = QStringLiteral(
    "select a.ID, a.zcCode, a.zcName, a.zcUseYear, a.zcAmount, a.zcInZDate, a.IsClear, t.Caption as TypeName "
    "from Asset a left join AssetType t on a.zcTypeID = t.ID where a.ID > 0 order by a.ID desc");

struct ListGrid {
    Query query{&DM->AdoConn};
    DataGrid grid;

    // threshold < 0: loaded; else grid mode over `key` (empty: without a key). Without `shown` the
    // grid is set up by Show.
    ListGrid(int threshold, const QString& key, Query::GridCounting counting = Query::GridCounting::StepRows, bool shown = true)
    {
        query.SetGridMode(threshold, key, {}, counting);
        query.SetSQL(ListSql);
        query.Open();
        if (shown) Show();
    }
    void Show()
    {
        grid.SetQuery(&query);
        const char* fields[] = {"ID", "zcCode", "zcName", "zcUseYear", "zcAmount", "zcInZDate", "IsClear", "TypeName"};
        for (const char* field : fields) grid.AddColumn(QLatin1String(field), QLatin1String(field));
        grid.SetColumnFormat(QStringLiteral("zcAmount"), QStringLiteral(",0.00;-,0.00"));
        grid.SetColumnFormat(QStringLiteral("zcInZDate"), QStringLiteral("yyyy-mm-dd"));
        grid.SetSummary(QStringLiteral("zcCode"), SummaryKind::Count, QStringLiteral("共计0条记录"));
        grid.SetSummary(QStringLiteral("zcAmount"), SummaryKind::Sum, QStringLiteral(",0.00;-,0.00"));
        grid.SetSummary(QStringLiteral("zcUseYear"), SummaryKind::Average, QStringLiteral("0.00"));
        grid.resize(900, 300);
    }

    // What a user sees: every shown row's cell texts, and the footer.
    QStringList Shown() const
    {
        QStringList lines;
        const QAbstractItemModel* model = grid.View()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->data(model->index(row, column), Qt::DisplayRole).toString();
            lines << cells.join(u'|');
        }
        for (const char* column : {"zcCode", "zcAmount", "zcUseYear"}) lines << grid.FooterText(QLatin1String(column));
        return lines;
    }
    QStringList SelectedIDs() const
    {
        QStringList ids;
        for (const int record : grid.SelectedRecordRows()) ids << query.Text(record, 0);
        return ids;
    }
    QList<QVariantList> Exported() const
    {
        QList<QVariantList> rows;
        grid.ForEachExportRow([&](const QVariantList& values) { rows << values; });
        return rows;
    }
};

// 3000 more assets, in the table's order of IDs: names, amounts, dates, texts in the date column
// and Nulls.
void AddNumberedAssets(TestAppFolder& folder)
{
    folder.Exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
        "insert into Asset(zcCode, zcName, zcAmount, zcInZDate, IsClear) select 'X' || i, "
        "case when i % 500 = 0 then null else 'N' || (i * 7919 % 3001) end, i * 0.5, "
        "case when i % 2 = 0 then '2024-01-' || printf('%02d', 1 + i % 28) else 'soon' end, 0 from n"));
}
// The list in the table's order: its keys ascend.
const QString AscendingSql = QStringLiteral("select a.ID, a.zcName, a.zcAmount, a.zcInZDate, t.Caption as TypeName "
                                            "from Asset a left join AssetType t on a.zcTypeID = t.ID where not a.IsClear");

// The rows of a table of cases over a list keyed by its ID and over one without a key.
void KeyedAndUnkeyed()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("keyed") << QStringLiteral("ID");
    QTest::newRow("unkeyed") << QString();
}

// The list in the table's order, keyed, in grid mode from the first row.
void OpenAscending(Query& query)
{
    query.SetGridMode(0, QStringLiteral("ID"));
    query.SetSQL(AscendingSql);
    query.Open();
}

// Whether a new reader of the file is kept out at this moment (another program about to commit).
bool NewReadersKeptOut(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const int rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_BUSY;
}

// Counts the sleeps of SQLite's busy handler on the connections opened while it lives: between
// two tries on a busy file the handler sleeps through its connection's VFS, and this VFS, the
// default while it lives, is the system's own but for counting them.
class BusyWaitCounter {
public:
    BusyWaitCounter()
    {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "count-busy-waits";
        vfs_.xSleep = &Sleep;
        sleeps = 0;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~BusyWaitCounter() { sqlite3_vfs_unregister(&vfs_); }
    BusyWaitCounter(const BusyWaitCounter&) = delete;
    BusyWaitCounter& operator=(const BusyWaitCounter&) = delete;
    int Waits() const { return sleeps; }

private:
    static int Sleep(sqlite3_vfs*, int microseconds)
    {
        ++sleeps;
        return base_->xSleep(base_, microseconds);
    }
    static inline std::atomic<int> sleeps{0};
    static inline sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
};

// The whole values of every column but the key, and one pass over the records.
QList<QVariantList> ColumnsAndPass(Query& query)
{
    QList<QVariantList> read;
    for (int field = 1; field < query.FieldCount(); ++field) {
        QVariantList values;
        const RowStore& whole = query.Paged()->WholeColumn(field);
        for (int record = 0; record < query.RecordCount(); ++record) values << whole.Value(record, 0);
        read << values;
    }
    query.Paged()->ForEachRecord([&](int record) {
        QVariantList row;
        for (int field = 0; field < query.FieldCount(); ++field) row << query.RawValue(record, field);
        read << row;
    });
    return read;
}

}  // namespace

class TestGridMode : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> folder;

private slots:
    void init()
    {
        folder = std::make_unique<TestAppFolder>();
        AddAssets(*folder);
    }
    void cleanup() { folder.reset(); }

    void theThresholdDecides_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Query::GridCounting>("counting");
        QTest::addColumn<bool>("gridMode");
        const auto steps = Query::GridCounting::StepRows, keys = Query::GridCounting::ReadKeys;
        QTest::newRow("keyed, one row less than the result") << 7 << QStringLiteral("ID") << steps << true;
        QTest::newRow("keyed, as many rows as the result") << 8 << QStringLiteral("ID") << steps << false;
        QTest::newRow("counted by keys, one row less") << 7 << QStringLiteral("ID") << keys << true;
        QTest::newRow("counted by keys, as many rows") << 8 << QStringLiteral("ID") << keys << false;
        QTest::newRow("unkeyed, one row less") << 7 << QString() << steps << true;
        QTest::newRow("unkeyed, as many rows") << 8 << QString() << steps << false;
        QTest::newRow("never") << -1 << QString() << steps << false;
    }
    void theThresholdDecides()
    {
        QFETCH(int, threshold);
        QFETCH(QString, key);
        QFETCH(Query::GridCounting, counting);
        QFETCH(bool, gridMode);
        ListGrid loaded(-1, {});
        ListGrid tried(threshold, key, counting);
        QCOMPARE(tried.query.GridMode(), gridMode);
        QCOMPARE(tried.query.RecordCount(), 8);
        QCOMPARE(tried.Shown(), loaded.Shown());
        // The cursor's fields read the same row in both modes.
        tried.query.MoveTo(3);
        loaded.query.MoveTo(3);
        QCOMPARE(tried.query.FieldByName(QStringLiteral("zcName")).AsString(),
                 loaded.query.FieldByName(QStringLiteral("zcName")).AsString());
        QCOMPARE(tried.query.FieldByName(QStringLiteral("zcAmount")).AsFloat(),
                 loaded.query.FieldByName(QStringLiteral("zcAmount")).AsFloat());
    }

    void sortsFiltersTotalsAndExportsAsLoaded_data() { KeyedAndUnkeyed(); }
    void sortsFiltersTotalsAndExportsAsLoaded()
    {
        QFETCH(QString, key);
        ListGrid loaded(-1, {});
        ListGrid paged(0, key);
        QVERIFY(paged.query.GridMode());
        for (const char* column : {"zcName", "zcCode", "zcAmount", "zcInZDate", "zcUseYear", "IsClear", "TypeName"}) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                loaded.grid.SortBy(QLatin1String(column), order);
                paged.grid.SortBy(QLatin1String(column), order);
                QCOMPARE(paged.Shown(), loaded.Shown());
            }
            QCOMPARE(paged.grid.DistinctValues(QLatin1String(column)), loaded.grid.DistinctValues(QLatin1String(column)));
        }
        for (ListGrid* list : {&loaded, &paged}) {
            list->grid.SetValueFilter(QStringLiteral("zcName"), QStringLiteral("桌子"));
            list->grid.SetValueFilter(QStringLiteral("zcUseYear"), QStringLiteral("5"));
        }
        QCOMPARE(paged.Shown(), loaded.Shown());
        QCOMPARE(paged.grid.RowCount(), 1);
        for (ListGrid* list : {&loaded, &paged}) list->grid.ClearValueFilter(QStringLiteral("zcUseYear"));
        QCOMPARE(paged.Shown(), loaded.Shown());
        QCOMPARE(paged.Exported(), loaded.Exported());
        for (ListGrid* list : {&loaded, &paged}) list->grid.ClearSort();
        QCOMPARE(paged.Exported(), loaded.Exported());  // unsorted: one pass over the records
        // Select all never returns a row the filter hides.
        for (ListGrid* list : {&loaded, &paged}) list->grid.SelectAll();
        QCOMPARE(paged.SelectedIDs(), loaded.SelectedIDs());
        QCOMPARE(paged.SelectedIDs(), QStringList({QStringLiteral("5"), QStringLiteral("1")}));
    }

    // A text column sorts on its stored texts: an empty cell (Null) before an empty text, as in
    // the loaded rows, whichever stands first in the list. Sorted again, the other way or over
    // other rows, the column's texts keep their order and make no sort keys.
    void aTextColumnSortsAsLoadedAndKeepsItsOrder_data() { KeyedAndUnkeyed(); }
    void aTextColumnSortsAsLoadedAndKeepsItsOrder()
    {
        QFETCH(QString, key);
        folder->Exec({QStringLiteral("insert into Asset(zcCode,zcName,IsClear) values('f6','',0)"),
                      QStringLiteral("insert into Asset(zcCode,zcName,IsClear) values('g7',NULL,0)"),
                      QStringLiteral("insert into Asset(zcCode,zcName,IsClear) values('h8','',0)")});
        ListGrid loaded(-1, {});
        ListGrid paged(0, key);
        QVERIFY(paged.query.GridMode());
        for (ListGrid* list : {&loaded, &paged}) list->grid.SortBy(QStringLiteral("zcName"), Qt::AscendingOrder);
        QCOMPARE(paged.Shown(), loaded.Shown());
        const WorkCounts work;
        for (ListGrid* list : {&loaded, &paged}) list->grid.SortBy(QStringLiteral("zcName"), Qt::DescendingOrder);
        QCOMPARE(paged.Shown(), loaded.Shown());
        for (ListGrid* list : {&loaded, &paged}) list->grid.SetValueFilter(QStringLiteral("zcUseYear"), QStringLiteral("3"));
        QCOMPARE(paged.Shown(), loaded.Shown());
        QCOMPARE(work[Work::SortKeyMade], qint64(0));
    }

    // A column without a declared type has the kind of its first values, as when the rows are loaded.
    void keysCountedFirstKeepTheKindsOfExpressions()
    {
        const QString sql = QStringLiteral("select a.ID, a.zcAmount * 2 as Twice, upper(a.zcCode) as Code, "
                                           "a.zcUseYear + 0 as Years from Asset a order by a.zcCode");
        Query loaded(&DM->AdoConn);
        loaded.SetSQL(sql);
        loaded.Open();
        Query paged(&DM->AdoConn);
        paged.SetGridMode(3, QStringLiteral("ID"), {}, Query::GridCounting::ReadKeys);
        paged.SetSQL(sql);
        paged.Open();
        QVERIFY(paged.GridMode());
        QCOMPARE(paged.RecordCount(), loaded.RecordCount());
        for (int field = 0; field < loaded.FieldCount(); ++field) QCOMPARE(paged.Kind(field), loaded.Kind(field));
        QCOMPARE(paged.Kind(1), FieldKind::Float);
        QCOMPARE(paged.Kind(3), FieldKind::Integer);
    }

    // Without a key the first rows, the count and the totals of the columns of numbers come from the
    // open's own passes; the copy that reaches any row is written only when a later row is needed.
    void anUnkeyedResultIsCopiedOnlyWhenALaterRowIsNeeded()
    {
        ListGrid loaded(-1, {});
        Query paged(&DM->AdoConn);
        paged.SetGridMode(3);
        paged.SetSQL(ListSql);
        paged.Open();
        const QString copies = QStringLiteral("select count(*) from sqlite_temp_master where type='table'");
        QCOMPARE(paged.RecordCount(), 8);
        const int amount = paged.FindField(QStringLiteral("zcAmount"));
        QCOMPARE(paged.Paged()->WholeSum(amount), 1e15 + 1200.5 + 0.1 + 0.2 + 0.25 - 7 + 0.3);
        QCOMPARE(paged.RawValue(2, 1), loaded.query.RawValue(2, 1));
        QCOMPARE(folder->Scalar(copies), QStringLiteral("0"));
        QCOMPARE(paged.RawValue(5, 1), loaded.query.RawValue(5, 1));
        QCOMPARE(folder->Scalar(copies), QStringLiteral("1"));
    }

    // Without a key the first rows are shown before the rest is counted: a grid over them shows
    // them with no total yet, and the totals over every row once the count is in.
    void anUnkeyedResultOffersItsFirstRowsWhileCounting()
    {
        ListGrid loaded(-1, {});
        Query paged(&DM->AdoConn);
        DataGrid grid;
        grid.SetQuery(&paged);
        grid.AddColumn(QStringLiteral("zcCode"), QStringLiteral("zcCode"));
        grid.AddColumn(QStringLiteral("zcAmount"), QStringLiteral("zcAmount"));
        grid.SetSummary(QStringLiteral("zcAmount"), SummaryKind::Sum, QStringLiteral(",0.00;-,0.00"));
        paged.SetGridMode(3);
        paged.SetSQL(ListSql);
        struct Seen {
            bool counting, gridMode;
            int records, shown;
            QString second, footer;
        };
        std::vector<Seen> seen;
        connect(&paged, &Query::FirstRowsRead, this, [&] {
            const QAbstractItemModel* model = grid.View()->model();
            seen.push_back({paged.Counting(), paged.GridMode(), paged.RecordCount(), model->rowCount(),
                            model->data(model->index(1, 0)).toString(), grid.FooterText(QStringLiteral("zcAmount"))});
        });
        paged.Open();
        QCOMPARE(seen.size(), size_t(1));
        QVERIFY(seen[0].counting);
        QVERIFY(!seen[0].gridMode);
        QCOMPARE(seen[0].records, 3);
        QCOMPARE(seen[0].shown, 3);
        QCOMPARE(seen[0].second, loaded.query.Text(1, 1));
        QCOMPARE(seen[0].footer, QString());
        QVERIFY(!paged.Counting());
        QVERIFY(paged.GridMode());
        QCOMPARE(grid.View()->model()->rowCount(), 8);
        QCOMPARE(grid.FooterText(QStringLiteral("zcAmount")), loaded.grid.FooterText(QStringLiteral("zcAmount")));
    }

    // A count that fails after the first rows were shown closes the query: its grid is emptied
    // rather than left showing rows of a result that could not be read.
    void aCountThatFailsClosesTheQuery()
    {
        Query paged(&DM->AdoConn);
        DataGrid grid;
        grid.SetQuery(&paged);
        grid.AddColumn(QStringLiteral("i"), QStringLiteral("i"));
        paged.SetGridMode(3);
        // The fifth row overflows: SQLite fails it while stepping, after the first rows were read.
        paged.SetSQL(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 9) "
                                    "select case when i = 5 then abs(-9223372036854775807 - 1) else i end as i from n"));
        int shown = -1;
        connect(&paged, &Query::FirstRowsRead, this, [&] { shown = grid.View()->model()->rowCount(); });
        QVERIFY_THROWS_EXCEPTION(DbError, paged.Open());
        QCOMPARE(shown, 3);
        QVERIFY(!paged.Active());
        QVERIFY(!paged.Counting());
        QCOMPARE(grid.View()->model()->rowCount(), 0);
    }

    // A large column is read in parts side by side, and gives exactly what one pass gives: every
    // value at its record, texts, numbers, dates and Null. Not while the program's connection holds
    // a change not yet committed, which the other connections could not see.
    void aColumnReadInPartsEqualsOnePass_data()
    {
        QTest::addColumn<bool>("uncommitted");
        QTest::newRow("committed") << false;
        QTest::newRow("a change not yet committed") << true;
    }
    void aColumnReadInPartsEqualsOnePass()
    {
        QFETCH(bool, uncommitted);
        AddNumberedAssets(*folder);
        const auto resetSideReads = qScopeGuard([] { PagedRows::SetSideReadsFrom(std::numeric_limits<int>::max()); });
        const auto rollBack = qScopeGuard([] { DM->AdoConn.RollbackTrans(); });
        if (uncommitted) {
            DM->AdoConn.BeginTrans();
            folder->Exec(QStringLiteral("update Asset set zcName = '改过' where zcCode = 'X1500'"));
        }
        QList<QVariantList> columns[2];
        for (const int partsFrom : {std::numeric_limits<int>::max(), 0}) {
            PagedRows::SetSideReadsFrom(partsFrom);
            const WorkCounts work;
            Query query(&DM->AdoConn);
            query.SetGridMode(0, QStringLiteral("ID"));
            query.SetSQL(AscendingSql);
            query.Open();
            QVariantList values;
            for (int field = 1; field < query.FieldCount(); ++field) {
                const RowStore& whole = query.Paged()->WholeColumn(field);
                for (int record = 0; record < query.RecordCount(); ++record) values << whole.Value(record, 0);
            }
            columns[partsFrom == 0] << values;
            const bool inParts = partsFrom == 0 && !uncommitted;
            QCOMPARE(work[Work::ColumnReadInParts], inParts ? qint64(query.FieldCount() - 1) : 0);
        }
        QCOMPARE(columns[1], columns[0]);
        QCOMPARE(columns[0][0].size(), 4 * 3007);
        QCOMPARE(columns[1][0].contains(QStringLiteral("改过")), uncommitted);
    }

    // An export's pass over a large list reads the rows on a thread of its own, ahead of the
    // records visited, and visits exactly what one pass visits; a row gone since the open reads as
    // Null. Not while the program's connection holds a change not yet committed.
    void aPassReadAheadEqualsOnePass_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("none") << QString();
        QTest::newRow("not yet committed") << QStringLiteral("uncommitted");
        QTest::newRow("a row gone since the open") << QStringLiteral("gone");
    }
    void aPassReadAheadEqualsOnePass()
    {
        QFETCH(QString, change);
        AddNumberedAssets(*folder);
        const auto resetSideReads = qScopeGuard([] { PagedRows::SetSideReadsFrom(std::numeric_limits<int>::max()); });
        const auto rollBack = qScopeGuard([] { DM->AdoConn.RollbackTrans(); });
        if (change == u"uncommitted") {
            DM->AdoConn.BeginTrans();
            folder->Exec(QStringLiteral("update Asset set zcName = '改过' where zcCode = 'X1501'"));
        }
        Query query(&DM->AdoConn);
        query.SetGridMode(0, QStringLiteral("ID"));
        query.SetSQL(AscendingSql);
        query.Open();
        if (change == u"gone") folder->Exec(QStringLiteral("delete from Asset where zcCode = 'X2001'"));
        QList<QVariantList> passes[2];
        for (const int partsFrom : {std::numeric_limits<int>::max(), 0}) {
            PagedRows::SetSideReadsFrom(partsFrom);
            const WorkCounts work;
            query.Paged()->ForEachRecord([&](int record) {
                QVariantList row;
                for (int field = 0; field < query.FieldCount(); ++field) row << query.RawValue(record, field);
                passes[partsFrom == 0] << row;
            });
            QCOMPARE(work[Work::PassReadAhead], qint64(partsFrom == 0 && change != u"uncommitted" ? 1 : 0));
        }
        QCOMPARE(passes[1].size(), 3007);
        QCOMPARE(passes[1], passes[0]);
        const auto named = [&](const QString& name) {
            return std::any_of(passes[1].begin(), passes[1].end(), [&](const QVariantList& row) { return row[1] == name; });
        };
        QCOMPARE(named(QStringLiteral("改过")), change == u"uncommitted");
        QCOMPARE(std::count_if(passes[1].begin(), passes[1].end(), [](const QVariantList& row) { return row[1].isNull(); }),
                 7 + (change == u"gone" ? 1 : 0));
    }

    // The reader of a pass ahead holds its read lock while it waits to be taken from: a change on
    // the program's connection could not commit before the pass ends, so it is refused at once,
    // and nothing of it is kept. Temporary tables still change; after the pass writes go through.
    void aWriteDuringAPassReadAheadIsRefusedAtOnce()
    {
        AddNumberedAssets(*folder);
        folder->Exec(QStringLiteral("insert into Asset(zcCode, zcName, IsClear) select zcCode, zcName, 0 from Asset"));
        folder->Exec(QStringLiteral("insert into Asset(zcCode, zcName, IsClear) select zcCode, zcName, 0 from Asset"));
        const auto resetSideReads = qScopeGuard([] { PagedRows::SetSideReadsFrom(std::numeric_limits<int>::max()); });
        PagedRows::SetSideReadsFrom(0);
        Query query(&DM->AdoConn);
        OpenAscending(query);
        QVERIFY(query.RecordCount() > 10000);  // more than the reader may hold
        const QString change = QStringLiteral("update Asset set zcName = '改过' where zcCode = 'X1'");
        const WorkCounts work;
        QString refused;
        int visited = 0;
        query.Paged()->ForEachRecord([&](int record) {
            ++visited;
            if (record != 10) return;
            try {
                DM->AdoConn.Execute(change);
            } catch (const DbError& e) {
                refused = e.message();
            }
            DM->AdoConn.Execute(QStringLiteral("create temp table kept(x)"));
        });
        QCOMPARE(work[Work::PassReadAhead], qint64(1));
        QCOMPARE(visited, query.RecordCount());
        QVERIFY2(refused.startsWith(SqliteReason::WritesRefused()), qPrintable(refused));
        QVERIFY(!DM->AdoConn.InTransaction());
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from Asset where zcName = '改过'")), QStringLiteral("0"));
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from temp.kept")), QStringLiteral("0"));
        QCOMPARE(DM->AdoConn.Execute(change), 4);
    }

    // Another program about to commit keeps new readers out: the reads on connections of their
    // own give up at once, and the program's connection, which reads on, gives the same values.
    void sideReadsOfABusyFileFallBackAtOnce()
    {
        AddNumberedAssets(*folder);
        const auto resetSideReads = qScopeGuard([] { PagedRows::SetSideReadsFrom(std::numeric_limits<int>::max()); });
        Query query(&DM->AdoConn);
        OpenAscending(query);
        const QList<QVariantList> expected = ColumnsAndPass(query);
        query.Open();

        const QString file = folder->File(QStringLiteral("tarvik.mdb"));
        Statement reading(DM->AdoConn.Handle(), QStringLiteral("select ID from Asset"));
        QVERIFY(reading.Step());  // the program's connection reads on
        std::jthread writer([file] {
            Connection other;
            other.Open(file);
            sqlite3_busy_timeout(other.Handle(), 600000);
            other.Execute(QStringLiteral("update Asset set zcName = '改过'"));
        });
        auto letWriterCommit = qScopeGuard([&] {
            reading.Reset();
            writer.join();
        });
        QTRY_VERIFY(NewReadersKeptOut(file));

        PagedRows::SetSideReadsFrom(0);
        const WorkCounts work;
        {
            // The writer opened its connection before: only the side reads count here.
            const BusyWaitCounter busyWaits;
            QCOMPARE(ColumnsAndPass(query), expected);
            QCOMPARE(busyWaits.Waits(), 0);
        }
        QCOMPARE(work[Work::ColumnReadInParts], qint64(0));
        letWriterCommit.dismiss();
        reading.Reset();
        writer.join();
        QCOMPARE(folder->Scalar(QStringLiteral("select count(distinct zcName) from Asset")), QStringLiteral("1"));
    }

    // An export lets the event loop run between its rows: a handler that closes or opens the
    // list again meanwhile is refused, and the export writes every row as it stood.
    void aListIsNotClosedWhileExported_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("handler");
        const std::pair<const char*, int> lists[] = {{"loaded", -1}, {"keyed", 0}, {"unkeyed", 0}};
        for (const auto& [list, threshold] : lists)
            for (const char* handler : {"close", "open", "new sql"})
                QTest::addRow("%s, %s", list, handler)
                    << threshold << (QByteArray(list) == "keyed" ? QStringLiteral("ID") : QString())
                    << QString::fromLatin1(handler);
    }
    void aListIsNotClosedWhileExported()
    {
        QFETCH(int, threshold);
        QFETCH(QString, key);
        QFETCH(QString, handler);
        ListGrid list(threshold, key);
        QCOMPARE(list.query.GridMode(), threshold >= 0);
        const QList<QVariantList> expected = list.Exported();
        QList<QVariantList> written;
        int refused = 0;
        list.grid.ForEachExportRow([&](const QVariantList& values) {
            written << values;
            try {
                if (handler == u"close")
                    list.query.Close();
                else if (handler == u"open")
                    list.query.Open();
                else
                    list.query.SetSQL(QStringLiteral("select ID from Asset"));
            } catch (const DbError&) {
                ++refused;
            }
        });
        QCOMPARE(written, expected);
        QCOMPARE(refused, expected.size());
        QCOMPARE(list.query.SQL(), ListSql);
        list.query.Close();  // once the export is over
        QVERIFY(!list.query.Active());
    }

    // A pass stopped by its visitor (an export cancelled) ends the reading ahead; the next pass
    // reads every row again.
    void aPassStoppedMidwayCanRunAgain()
    {
        AddNumberedAssets(*folder);
        const auto resetSideReads = qScopeGuard([] { PagedRows::SetSideReadsFrom(std::numeric_limits<int>::max()); });
        PagedRows::SetSideReadsFrom(0);
        Query query(&DM->AdoConn);
        query.SetGridMode(0, QStringLiteral("ID"));
        query.SetSQL(AscendingSql);
        query.Open();
        struct Stopped {};
        int visited = 0;
        QVERIFY_THROWS_EXCEPTION(Stopped, query.Paged()->ForEachRecord([&](int) {
            if (++visited == 1500) throw Stopped();
        }));
        visited = 0;
        query.Paged()->ForEachRecord([&](int record) {
            QCOMPARE(record, visited);
            ++visited;
        });
        QCOMPARE(visited, 3007);
    }

    // Without a key the rows past the first ones are read from a copy made when first needed,
    // maybe minutes after the count. Had the database changed meanwhile, here or in another
    // program, the copy is read again whole: the rows, their count and the totals the clerk sees
    // all come from it, and the grid is told.
    void anUnkeyedResultIsReadAgainWhenChangedBeforeItsCopy_data()
    {
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("change");
        QTest::newRow("another program deletes")
            << QStringLiteral("other") << QStringLiteral("delete from Asset where zcCode in ('B2', 'c3')");
        QTest::newRow("another program adds")
            << QStringLiteral("other")
            << QStringLiteral("insert into Asset(zcCode, zcName, zcAmount, IsClear) values('f6', '新', 2, 0)");
        QTest::newRow("another program edits")
            << QStringLiteral("other") << QStringLiteral("update Asset set zcAmount = 5 where zcCode = '9'");
        QTest::newRow("this program deletes") << QStringLiteral("own") << QStringLiteral("delete from Asset where zcCode = '10'");
        QTest::newRow("nothing changes") << QString() << QString();
    }
    void anUnkeyedResultIsReadAgainWhenChangedBeforeItsCopy()
    {
        QFETCH(QString, by);
        QFETCH(QString, change);
        ListGrid paged(3, {}, Query::GridCounting::StepRows, false);
        QVERIFY(paged.query.GridMode());
        QSignalSpy reopened(&paged.query, &Query::Reopened);
        const WorkCounts work;
        Connection other;
        if (by == u"other") {
            other.Open(folder->File(QStringLiteral("tarvik.mdb")));
            other.Execute(change);
        } else if (by == u"own") {
            folder->Exec(change);
        }
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from sqlite_temp_master")), QStringLiteral("0"));
        paged.Show();  // its totals and rows past the first ones: the copy
        if (!by.isEmpty()) QTRY_COMPARE(reopened.count(), 1);
        if (by.isEmpty()) {
            // The copy's own rows are no change: nothing is read again.
            QCoreApplication::sendPostedEvents();
            QCOMPARE(reopened.count(), 0);
        }
        QCOMPARE(work[Work::ResultCounted], by.isEmpty() ? 0 : 1);
        ListGrid loaded(-1, {});
        QCOMPARE(paged.query.RecordCount(), loaded.query.RecordCount());
        QCOMPARE(paged.Shown(), loaded.Shown());
        QCOMPARE(paged.Exported(), loaded.Exported());
    }

    // A result read again smaller than it was keeps the cursor inside it: a cursor that stood past
    // the new end stands on the last row.
    void aCursorPastTheEndOfAResultReadAgainComesBackInside()
    {
        ListGrid paged(3, {}, Query::GridCounting::StepRows, false);
        paged.query.Last();
        QCOMPARE(paged.query.Cursor(), 7);
        Connection other;
        other.Open(folder->File(QStringLiteral("tarvik.mdb")));
        other.Execute(QStringLiteral("delete from Asset where zcCode in ('B2', 'c3', 'd4')"));
        paged.query.Paged()->LoadColumn(2);  // from the copy, which reads the result again
        ListGrid loaded(-1, {});
        QCOMPARE(paged.query.RecordCount(), 5);
        QCOMPARE(paged.query.Cursor(), 4);
        QCOMPARE(paged.query.FieldByName(QStringLiteral("zcCode")).AsString(), loaded.query.Text(4, 1));
    }

    // Inside one of the program's transactions, where no copy is made, an unkeyed list reads the
    // rows past its first ones from the statement itself: each record shows its own values, the
    // transaction's changes among them, in the list's order and sorted.
    void anUnkeyedListReadInsideATransactionShowsEachRecord()
    {
        DM->AdoConn.BeginTrans();
        const auto rollBack = qScopeGuard([] { DM->AdoConn.RollbackTrans(); });
        folder->Exec(QStringLiteral("update Asset set zcName = ifnull(zcName, '') || '改' where zcCode in ('a1', 'd4')"));
        ListGrid paged(3, {}, Query::GridCounting::StepRows, false);
        QVERIFY(paged.query.GridMode());
        paged.query.Paged()->Fetch({6, 3});  // records apart, as a screen of sorted rows asks for them
        paged.Show();
        ListGrid loaded(-1, {});
        QCOMPARE(paged.Shown(), loaded.Shown());
        for (ListGrid* list : {&loaded, &paged}) list->grid.SortBy(QStringLiteral("zcCode"));
        QCOMPARE(paged.Shown(), loaded.Shown());
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from sqlite_temp_master")), QStringLiteral("0"));
        // What was read is kept while the transaction lasts.
        const WorkCounts work;
        QCOMPARE(paged.Shown(), loaded.Shown());
        QCOMPARE(work[Work::WindowRead], 0);
    }

    // The copy is never made inside one of the program's transactions, which could undo it and
    // leave every later read without it.
    void anUnkeyedCopyOutlivesATransactionUndone()
    {
        ListGrid paged(3, {}, Query::GridCounting::StepRows, false);
        QVERIFY(paged.query.GridMode());
        DM->AdoConn.BeginTrans();
        auto rollBack = qScopeGuard([] { DM->AdoConn.RollbackTrans(); });
        folder->Exec(QStringLiteral("update Asset set zcName = '改过'"));
        paged.Show();
        paged.Shown();
        rollBack.dismiss();
        DM->AdoConn.RollbackTrans();
        ListGrid loaded(-1, {});
        QCOMPARE(paged.Shown(), loaded.Shown());
        QCOMPARE(paged.Exported(), loaded.Exported());
    }

    // A copy cut short by a full disk is not kept: the read that needed it fails, and the next one
    // copies again in full.
    void aCopyCutShortIsWrittenAgain()
    {
        folder->Exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
            "insert into Asset(zcCode, zcName, IsClear) select 'X' || i, printf('%050d', i), 0 from n"));
        Query paged(&DM->AdoConn);
        paged.SetGridMode(3);
        paged.SetSQL(QStringLiteral("select zcCode, zcName from Asset order by ID"));
        paged.Open();
        DM->AdoConn.Execute(QStringLiteral("pragma temp.max_page_count = 20"));
        QVERIFY_THROWS_EXCEPTION(DbError, paged.RawValue(2900, 0));
        DM->AdoConn.Execute(QStringLiteral("pragma temp.max_page_count = 1073741823"));
        QCOMPARE(paged.RawValue(2900, 0).toString(), QStringLiteral("X2893"));
    }

    // A column taken for numbers that holds a text after all is added up over the copy, with the
    // text read as a number, as the loaded grid adds it.
    void aTextAmongNumbersIsAddedUpAsLoaded()
    {
        const QString sql = QStringLiteral("select zcCode, case when zcCode = 'c3' then ' 2.5' else zcAmount end as Amount "
                                           "from Asset where zcCode <> 'd4' order by zcCode");
        QStringList footers;
        for (const int threshold : {-1, 2}) {
            Query query(&DM->AdoConn);
            query.SetGridMode(threshold);
            query.SetSQL(sql);
            query.Open();
            QCOMPARE(query.GridMode(), threshold >= 0);
            QCOMPARE(query.Kind(1), FieldKind::Float);
            DataGrid grid;
            grid.SetQuery(&query);
            grid.AddColumn(QStringLiteral("Amount"), QStringLiteral("Amount"));
            grid.SetSummary(QStringLiteral("Amount"), SummaryKind::Sum, QStringLiteral("0.00"));
            footers << grid.FooterText(QStringLiteral("Amount"));
        }
        QCOMPARE(footers[1], footers[0]);
        QCOMPARE(footers[0], QStringLiteral("1203.85"));
    }

    // Beyond the first window of rows, in a sorted order that jumps between windows.
    void aLongSortedListShowsAsLoaded()
    {
        folder->Exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
            "insert into Asset(zcCode, zcName, zcAmount, IsClear) select 'X' || i, 'N' || (i * 7919 % 3001), i, 0 from n"));
        ListGrid loaded(-1, {});
        ListGrid paged(0, QStringLiteral("ID"));
        loaded.grid.SortBy(QStringLiteral("zcName"));
        paged.grid.SortBy(QStringLiteral("zcName"));
        QCOMPARE(paged.Shown(), loaded.Shown());
        QCOMPARE(paged.grid.FooterText(QStringLiteral("zcAmount")), loaded.grid.FooterText(QStringLiteral("zcAmount")));
    }

    // The footers of a filtered list add up the rows shown, not every row.
    void footersOfAFilteredListAsLoaded_data() { KeyedAndUnkeyed(); }
    void footersOfAFilteredListAsLoaded()
    {
        QFETCH(QString, key);
        ListGrid loaded(-1, {});
        ListGrid paged(0, key);
        for (ListGrid* list : {&loaded, &paged}) list->grid.SetValueFilter(QStringLiteral("zcName"), QStringLiteral("桌子"));
        QCOMPARE(paged.Shown(), loaded.Shown());
        QCOMPARE(paged.grid.FooterText(QStringLiteral("zcAmount")), QStringLiteral("1,200.75"));
        QCOMPARE(paged.grid.FooterText(QStringLiteral("zcUseYear")), QStringLiteral("5.00"));
    }

    // A total the database adds up is the compensated sum, as the loaded list's: nothing is lost
    // beside a large amount.
    void aTotalIsTheCompensatedSum_data() { KeyedAndUnkeyed(); }
    void aTotalIsTheCompensatedSum()
    {
        QFETCH(QString, key);
        folder->Exec(QStringLiteral("delete from Asset"));
        for (const char* amount : {"1e16", "1", "-1e16"})
            folder->Exec(
                QStringLiteral("insert into Asset(zcCode,zcAmount,IsClear) values('%1',%1,0)").arg(QLatin1String(amount)));
        ListGrid loaded(-1, {});
        ListGrid paged(0, key);
        QVERIFY(paged.query.GridMode());
        QCOMPARE(loaded.grid.FooterText(QStringLiteral("zcAmount")), QStringLiteral("1.00"));
        QCOMPARE(paged.grid.FooterText(QStringLiteral("zcAmount")), QStringLiteral("1.00"));
    }

    // A list read in more windows of rows than are kept: the first rows are let go, and read again
    // when they are shown again.
    void rowsLetGoAreReadAgain()
    {
        folder->Exec(
            QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 9000) "
                           "insert into Asset(zcCode, zcName, IsClear) select 'X' || i, 'N' || i, 0 from n"));
        Query loaded(&DM->AdoConn);
        loaded.SetSQL(AscendingSql);
        loaded.Open();
        Query paged(&DM->AdoConn);
        paged.SetGridMode(0, QStringLiteral("ID"));
        paged.SetSQL(AscendingSql);
        paged.Open();
        QVERIFY(paged.RecordCount() > 32 * 256);
        for (int record = 0; record < paged.RecordCount(); ++record) paged.RawValue(record, 1);
        QVERIFY(!paged.Paged()->Holds(0));
        for (int record = 0; record < 600; ++record) QCOMPARE(paged.RawValue(record, 1), loaded.RawValue(record, 1));
    }

    // A column read whole after a row was deleted and another added behind the list's back (as
    // many rows, other keys): each value stands at its own record, the deleted row's Null.
    void aColumnReadAfterAChangeKeepsEachValueAtItsRecord_data()
    {
        QTest::addColumn<int>("partsFrom");
        QTest::newRow("one pass") << std::numeric_limits<int>::max();
        QTest::newRow("in parts") << 0;
    }
    void aColumnReadAfterAChangeKeepsEachValueAtItsRecord()
    {
        QFETCH(int, partsFrom);
        const auto resetSideReads = qScopeGuard([] { PagedRows::SetSideReadsFrom(std::numeric_limits<int>::max()); });
        PagedRows::SetSideReadsFrom(partsFrom);
        Query paged(&DM->AdoConn);
        paged.SetGridMode(0, QStringLiteral("ID"));
        paged.SetSQL(AscendingSql);
        paged.Open();
        folder->Exec({QStringLiteral("delete from Asset where zcCode='9'"),
                      QStringLiteral("insert into Asset(zcCode,zcName,IsClear) values('new','新的',0)")});
        const RowStore& names = paged.Paged()->WholeColumn(1);
        QVariantList values;
        for (int record = 0; record < paged.RecordCount(); ++record) values << names.Value(record, 0);
        const QVariant null;
        QCOMPARE(values, (QVariantList{QStringLiteral("桌子"), null, null, QStringLiteral("apple"), QStringLiteral("桌子"),
                                       QStringLiteral("Apple"), QStringLiteral("电脑")}));
    }

    void deletingARowKeepsTheOthers()
    {
        ListGrid paged(0, QStringLiteral("ID"));
        paged.grid.FocusRecordRow(2);
        const QString gone = paged.query.FieldByName(QStringLiteral("ID")).AsString();
        paged.query.Delete();
        QCOMPARE(paged.query.RecordCount(), 7);
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from Asset where ID=") + gone), QStringLiteral("0"));
        ListGrid loaded(-1, {});
        QCOMPARE(paged.Shown(), loaded.Shown());
        QCOMPARE(paged.Exported(), loaded.Exported());
    }

    // A statement may end in ";" or a comment; read as part of larger ones it still ends there.
    void aStatementEndingInASemicolonOrCommentReadsAsLoaded_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("ending");
        for (const QString& key : {QStringLiteral("ID"), QString()}) {
            const QByteArray keyed = key.isEmpty() ? "unkeyed" : "keyed";
            QTest::addRow("%s, semicolon", keyed.constData()) << key << QStringLiteral(";");
            QTest::addRow("%s, semicolon and blanks", keyed.constData()) << key << QStringLiteral(" ;\n ");
            QTest::addRow("%s, comment", keyed.constData()) << key << QStringLiteral(" -- newest first");
            QTest::addRow("%s, semicolon in a comment", keyed.constData()) << key << QStringLiteral(" -- the end;");
            QTest::addRow("%s, comment, then semicolon", keyed.constData()) << key << QStringLiteral(" -- note\n;");
            QTest::addRow("%s, semicolon, then comment", keyed.constData()) << key << QStringLiteral("; -- note");
            QTest::addRow("%s, block comment", keyed.constData()) << key << QStringLiteral(" /* ) */;");
        }
    }
    void aStatementEndingInASemicolonOrCommentReadsAsLoaded()
    {
        QFETCH(QString, key);
        QFETCH(QString, ending);
        ListGrid loaded(-1, {});
        for (const auto counting : {Query::GridCounting::StepRows, Query::GridCounting::ReadKeys}) {
            Query paged(&DM->AdoConn);
            paged.SetGridMode(3, key, {QStringLiteral("zcAmount")}, counting);
            paged.SetSQL(ListSql + ending);
            paged.Open();
            QVERIFY(paged.GridMode());
            QCOMPARE(paged.RecordCount(), 8);
            paged.Paged()->LoadColumn(2);
            for (int record = 0; record < 8; ++record) QCOMPARE(paged.Text(record, 2), loaded.query.Text(record, 2));
            QCOMPARE(paged.Paged()->WholeSum(4), loaded.grid.FooterText(QStringLiteral("zcAmount")).remove(u',').toDouble());
        }
    }

    // Without a key the rows come from a copy of the result: a row is neither edited nor deleted
    // in place, and nothing is written.
    void anUnkeyedResultRefusesEditsBeforeWriting_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("edit") << QStringLiteral("edit");
        QTest::newRow("delete") << QStringLiteral("delete");
    }
    void anUnkeyedResultRefusesEditsBeforeWriting()
    {
        QFETCH(QString, change);
        ListGrid paged(3, {});
        QVERIFY(paged.query.GridMode());
        paged.grid.FocusRecordRow(5);
        const QString id = paged.query.FieldByName(QStringLiteral("ID")).AsString();
        const QStringList before = paged.Shown();
        const QString stored = QStringLiteral("select count(*) || '/' || group_concat(zcName) from Asset");
        const QString storedBefore = folder->Scalar(stored);
        if (change == u"edit") {
            QVERIFY_THROWS_EXCEPTION(DbError, paged.query.Edit());
            QVERIFY_THROWS_EXCEPTION(DbError, paged.query.FieldByName(QStringLiteral("zcName")).SetValue(QStringLiteral("改过")));
            paged.query.Post();
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, paged.query.Delete());
        }
        QCOMPARE(paged.query.GetState(), Query::State::Browse);
        QCOMPARE(folder->Scalar(stored), storedBefore);
        QCOMPARE(paged.query.FieldByName(QStringLiteral("ID")).AsString(), id);
        QCOMPARE(paged.Shown(), before);
    }

    // A row deleted behind the list's back keeps its place in the snapshot, its code read as empty;
    // the export still writes every other row with its values.
    void aRowGoneSinceTheOpenExportsEmpty()
    {
        ListGrid paged(0, QStringLiteral("ID"));
        folder->Exec(QStringLiteral("delete from Asset where zcCode='B2'"));
        ListGrid loaded(-1, {});
        QList<QVariantList> exported = paged.Exported();
        QCOMPARE(exported.size(), 8);
        QVERIFY(exported[4][1].isNull());  // newest first: B2 was the fifth row listed
        exported.removeAt(4);
        QCOMPARE(exported, loaded.Exported());
    }
};

QTEST_MAIN(TestGridMode)
#include "tst_gridmode.moc"
