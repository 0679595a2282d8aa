/*
 * Exercises DataGrid over a Query opened on the test database: column captions and visibility,
 * cell text and check marks, typed stable sorting, value filters and the filter panel, selection
 * and focus kept in record terms, footer summaries and their width, shared column widths, signals,
 * export, and in-place editing. The AssetGrid and AttachGrid helpers each open a query, attach it
 * to a grid and declare columns in a fixed order. Each test then drives the grid or the query and
 * checks the results by record row, the query's own row index, rather than by view row. init gives
 * every test a fresh folder with five assets and three attachments, and cleanup drops it.
 */
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "platform/db/Query.h"
#include "platform/widgets/ColumnChooser.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/FilterPanel.h"
#include "platform/widgets/QueryModel.h"
#include "platform/widgets/ValueFilterPopup.h"
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

const QString AssetSql = QStringLiteral(
    "select ID, zcCode, zcName, zcUseYear, zcAmount, zcInZDate, IsClear from Asset%1 order by ID");

// Five assets; record rows 0..4 are IDs 1..5.
void AddAssets(TestAppFolder& folder)
{
    // The rows are chosen to hit edge cases: codes that are digits and mixed-case letters ('10',
    // '9', '100', 'B2', 'a1'), three equal names, two equal years, a NULL year, a NULL amount and
    // date, a negative amount, and one date that carries a time.
    folder.Exec({
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('10','桌子',5,1200.5,'2024-03-05',0)"),
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('9','椅子',10,-300,'2023-12-31',1)"),
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('100','桌子',5,NULL,NULL,0)"),
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('B2','电脑',100,5000,'2024-01-15 08:30:00',0)"),
        QStringLiteral("insert into Asset(zcCode,zcName,zcUseYear,zcAmount,zcInZDate,IsClear) values('a1','桌子',NULL,0.25,'2022-06-01',0)"),
    });
}

// The main list's way of using the grid: labels as captions, a hidden ID, footer count and sum.
struct AssetGrid {
    // Declared before grid, so it is constructed first and destroyed last; the grid keeps a
    // pointer to it through SetQuery.
    Query query{&DM->AdoConn};
    DataGrid grid;

    // Display labels are set on the fields before the columns are added, and AddColumn with no
    // caption takes the field's label. The order of the AddColumn calls fixes the logical column
    // numbers: colID 0, colCode 1, colName 2, colYear 3 and so on. Several tests use those numbers
    // directly.
    explicit AssetGrid(const QString& where = {})
    {
        query.SetSQL(AssetSql.arg(where));
        query.Open();
        query.FieldByName(QStringLiteral("zcCode")).SetDisplayLabel(QStringLiteral("资产编号"));
        query.FieldByName(QStringLiteral("zcName")).SetDisplayLabel(QStringLiteral("资产名称"));
        query.FieldByName(QStringLiteral("zcAmount")).SetDisplayLabel(QStringLiteral("原值"));
        grid.SetQuery(&query);
        // The fourth argument hides the ID column, so the first visible column is colCode, which
        // export and the chooser rely on.
        grid.AddColumn(QStringLiteral("colID"), QStringLiteral("ID"), {}, false);
        grid.AddColumn(QStringLiteral("colCode"), QStringLiteral("zcCode"));
        grid.AddColumn(QStringLiteral("colName"), QStringLiteral("zcName"));
        grid.AddColumn(QStringLiteral("colYear"), QStringLiteral("zcUseYear"), QStringLiteral("使用年限"));
        grid.AddColumn(QStringLiteral("colAmount"), QStringLiteral("zcAmount"));
        grid.AddColumn(QStringLiteral("colDate"), QStringLiteral("zcInZDate"), QStringLiteral("入账日期"));
        grid.AddColumn(QStringLiteral("colClear"), QStringLiteral("IsClear"), QStringLiteral("清理"));
        // The "0" in a Count format is replaced by the row count, so five rows show "共计5条记录".
        grid.SetSummary(QStringLiteral("colCode"), SummaryKind::Count, QStringLiteral("共计0条记录"));
        // There are two format sections, split by ';'. The second one is used for negative totals
        // and has no prefix, so -300 shows as "￥-300.00", while zero and positive totals take the
        // first section.
        grid.SetSummary(QStringLiteral("colAmount"), SummaryKind::Sum, QStringLiteral("合计：￥,0.00;￥-,0.00"));
        grid.resize(900, 400);
    }

    // Maps each view row, in the order shown, to its record row, so sort and filter results can be
    // compared as record numbers.
    QList<int> DisplayedRecords() const
    {
        QList<int> records;
        for (int row = 0; row < grid.RowCount(); ++row) records << grid.RecordRow(row);
        return records;
    }
    void Show()
    {
        grid.show();
        // Waits for the window to be exposed so that clicks and header geometry act on a laid-out
        // view; QVERIFY returns from this helper only, not from the calling test.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }
    // Clicks the centre of the colName cell in the given view row, not record row, with optional
    // Ctrl or Shift for multi-selection.
    void Click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTableView* view = grid.View();
        const QRect cell = view->visualRect(view->model()->index(row, grid.ColumnByName(QStringLiteral("colName"))));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    // CellText takes a record row and a logical column, so the text does not depend on the current
    // sort or filter.
    QString Text(int record, const QString& column) const
    {
        return grid.Model()->CellText(record, grid.ColumnByName(column));
    }
};

// Editing in place, as the sub-asset grid of the asset card does.
struct AttachGrid {
    Query query{&DM->AdoConn};
    DataGrid grid;

    AttachGrid()
    {
        // Only the two 'A1' attachments are loaded; the 'B7' row inserted by init stays out, so
        // sums and counts cover records 0 (ID 1, quantity 1) and 1 (ID 2, quantity 2).
        query.SetSQL(QStringLiteral("select * from attachAsset where zcCode='A1'"));
        query.Open();
        grid.SetQuery(&query);
        grid.AddColumn(QStringLiteral("tvAttachID"), QStringLiteral("ID"), {}, false);
        grid.AddColumn(QStringLiteral("tvAttachName"), QStringLiteral("Name"), QStringLiteral("名称"));
        grid.AddColumn(QStringLiteral("tvAttachQuantity"), QStringLiteral("Quantity"), QStringLiteral("数量"));
        // The Sum footer with format "0.00" starts at 3.00 and is checked again after edits.
        grid.SetSummary(QStringLiteral("tvAttachQuantity"), SummaryKind::Sum, QStringLiteral("0.00"));
        // Without this call the grid stays read-only, as readOnlyByDefault checks.
        grid.SetEditable(true);
    }
    QModelIndex Cell(int row, const QString& column) const { return grid.Model()->index(row, grid.ColumnByName(column)); }
    bool Edit(int row, const QString& column, const QString& text)
    {
        // Edits go through the model's setData with a view row, so under a sort the row number
        // refers to the displayed order. The return value reports whether the write reached the
        // query.
        return grid.Model()->setData(Cell(row, column), text, Qt::EditRole);
    }
};

}  // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> folder;

private slots:
    // A new TestAppFolder per test keeps tests independent. Tests that delete rows, create the
    // Figures table or add assets do not affect later ones.
    void init()
    {
        folder = std::make_unique<TestAppFolder>();
        AddAssets(*folder);
        folder->Exec({QStringLiteral("insert into attachAsset(zcCode,Name,Quantity,Price) values('A1','键盘',1,80)"),
                      QStringLiteral("insert into attachAsset(zcCode,Name,Quantity,Price) values('A1','鼠标',2,25.5)"),
                      QStringLiteral("insert into attachAsset(zcCode,Name,Quantity,Price) values('B7','其他',1,1)")});
    }
    void cleanup() { folder.reset(); }

    void columnsTakeLabelsCaptionsAndVisibility()
    {
        AssetGrid a;
        QCOMPARE(a.grid.ColumnCaption(QStringLiteral("colName")), QStringLiteral("资产名称"));
        // Column names match regardless of letter case, so "COLYEAR" finds colYear.
        QCOMPARE(a.grid.ColumnCaption(QStringLiteral("COLYEAR")), QStringLiteral("使用年限"));
        // Logical column 2 is colName; its header shows the field's display label because no
        // caption was given.
        QCOMPARE(a.grid.Model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("资产名称"));
        QVERIFY(a.grid.View()->isColumnHidden(a.grid.ColumnByName(QStringLiteral("colID"))));
        QVERIFY(!a.grid.ColumnVisible(QStringLiteral("colID")));
        QCOMPARE(a.grid.ColumnByName(QStringLiteral("none")), -1);
        // An unknown name gives -1 from ColumnByName but an exception from SetColumnVisible, so
        // callers can test first or rely on the throw.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, a.grid.SetColumnVisible(QStringLiteral("none"), true));

        a.grid.SetColumnVisible(QStringLiteral("colYear"), false);
        QVERIFY(a.grid.View()->isColumnHidden(3));
        // Hidden columns are also left out of the export captions.
        QVERIFY(!a.grid.ExportCaptions().contains(QStringLiteral("使用年限")));
    }

    void columnChooserOffersOnlyItsColumns()
    {
        AssetGrid a;
        // colID is already hidden; removing it from the chooser as well means the list holds six
        // of the seven columns.
        a.grid.SetColumnInChooser(QStringLiteral("colID"), false);
        a.grid.SetColumnVisible(QStringLiteral("colDate"), false);
        ColumnChooser* chooser = a.grid.ShowColumnChooser();
        QListWidget* list = chooser->List();
        QStringList captions;
        for (int i = 0; i < list->count(); ++i) captions << list->item(i)->text();
        // The list keeps column order and lists the hidden colDate too, so index 4 is the date
        // column, shown unchecked.
        QCOMPARE(captions, (QStringList{QStringLiteral("资产编号"), QStringLiteral("资产名称"), QStringLiteral("使用年限"),
                                        QStringLiteral("原值"), QStringLiteral("入账日期"), QStringLiteral("清理")}));
        QListWidgetItem* date = list->item(4);
        QCOMPARE(date->checkState(), Qt::Unchecked);
        // Toggling a check box in the list shows or hides the column at once; there is no separate
        // apply step.
        date->setCheckState(Qt::Checked);
        QVERIFY(a.grid.ColumnVisible(QStringLiteral("colDate")));
        QVERIFY(!a.grid.View()->isColumnHidden(a.grid.ColumnByName(QStringLiteral("colDate"))));
        list->item(0)->setCheckState(Qt::Unchecked);
        QVERIFY(!a.grid.ColumnVisible(QStringLiteral("colCode")));
        chooser->close();
    }

    void cellTexts_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number plain") << "colAmount" << QString() << 0 << "1200.5";
        // ",0.00;-,0.00" adds thousands separators and two decimals, so 5000 becomes "5,000.00",
        // and the second section renders -300 as "-300.00".
        QTest::newRow("number formatted") << "colAmount" << ",0.00;-,0.00" << 3 << "5,000.00";
        QTest::newRow("negative formatted") << "colAmount" << ",0.00;-,0.00" << 1 << "-300.00";
        // A NULL value gives empty text under any format, here for record 2.
        QTest::newRow("null number") << "colAmount" << ",0.00;-,0.00" << 2 << "";
        QTest::newRow("integer") << "colYear" << QString() << 3 << "100";
        QTest::newRow("date") << "colDate" << QString() << 0 << "2024-03-05";
        QTest::newRow("date with time") << "colDate" << QString() << 3 << "2024-01-15 08:30:00";
        // With a date format, record 3's stored "2024-01-15 08:30:00" loses its time. Without a
        // format the time is shown.
        QTest::newRow("date format drops time") << "colDate" << "yyyy-mm-dd" << 3 << "2024-01-15";
        QTest::newRow("null date") << "colDate" << "yyyy-mm-dd" << 2 << "";
        // A Boolean column shows no text; its value comes through the check-state role instead.
        QTest::newRow("Boolean has no text") << "colClear" << QString() << 1 << "";
    }
    void cellTexts()
    {
        QFETCH(QString, column);
        QFETCH(QString, format);
        QFETCH(int, record);
        QFETCH(QString, expected);
        AssetGrid a;
        // A format is applied only for rows that give one; the others check the default rendering.
        if (!format.isEmpty()) a.grid.SetColumnFormat(column, format);
        QCOMPARE(a.Text(record, column), expected);
    }

    void booleansShowACheckMark()
    {
        AssetGrid a;
        QAbstractItemModel* model = a.grid.Model();
        const int column = a.grid.ColumnByName(QStringLiteral("colClear"));
        // Record 1 has IsClear=1, so it is Checked; record 0 has 0, so it is Unchecked. A
        // non-Boolean column returns an invalid variant for this role, not Unchecked.
        QCOMPARE(model->index(1, column).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model->index(0, column).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!model->index(0, a.grid.ColumnByName(QStringLiteral("colName"))).data(Qt::CheckStateRole).isValid());
    }

    void sortsByTypeStably_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("records");
        // Equal years (records 0 and 2) keep their record order both ways; Null comes first ascending.
        QTest::newRow("integer ascending") << "colYear" << int(Qt::AscendingOrder) << QList<int>{4, 0, 2, 1, 3};
        // Descending puts NULL last and 100 first, yet the two years of 5 stay as records 0 then
        // 2; equal keys are not reversed.
        QTest::newRow("integer descending") << "colYear" << int(Qt::DescendingOrder) << QList<int>{3, 1, 0, 2, 4};
        // Codes compare as text with case ignored: '10' < '100' < '9' < 'a1' < 'B2'. Compared by
        // code point, 'B2' would come before 'a1'.
        QTest::newRow("text of digits sorts as text") << "colCode" << int(Qt::AscendingOrder) << QList<int>{0, 2, 1, 4, 3};
        // Ascending: NULL (2), -300 (1), 0.25 (4), 1200.5 (0), 5000 (3). Numeric, not text, order.
        QTest::newRow("money") << "colAmount" << int(Qt::AscendingOrder) << QList<int>{2, 1, 4, 0, 3};
        // The date with a time (record 3, 2024-01-15 08:30) sorts among the plain dates by its
        // moment, and NULL comes first.
        QTest::newRow("dates") << "colDate" << int(Qt::AscendingOrder) << QList<int>{2, 4, 1, 3, 0};
        QTest::newRow("dates descending") << "colDate" << int(Qt::DescendingOrder) << QList<int>{0, 3, 1, 4, 2};
    }
    void sortsByTypeStably()
    {
        QFETCH(QString, column);
        QFETCH(int, order);
        QFETCH(QList<int>, records);
        AssetGrid a;
        a.grid.SortBy(column, Qt::SortOrder(order));
        QCOMPARE(a.DisplayedRecords(), records);
        // ClearSort goes back to record order, not to the previous sort.
        a.grid.ClearSort();
        QCOMPARE(a.DisplayedRecords(), (QList<int>{0, 1, 2, 3, 4}));
    }

    // Text sorts by its letters whatever their case; names equal but for case keep their record order.
    void textSortIgnoresLetterCase()
    {
        // Replaces all assets with four names, so records 0..3 are cherry, Banana, apple, banana.
        folder->Exec({QStringLiteral("delete from Asset"), QStringLiteral("insert into Asset(zcName) values('cherry')"),
                      QStringLiteral("insert into Asset(zcName) values('Banana')"), QStringLiteral("insert into Asset(zcName) values('apple')"),
                      QStringLiteral("insert into Asset(zcName) values('banana')")});
        AssetGrid a;
        a.grid.SortBy(QStringLiteral("colName"));
        // Ascending: apple (2), Banana (1), banana (3), cherry (0); the two bananas keep record
        // order. Descending keeps them in the same order as well: 0, 1, 3, 2.
        QCOMPARE(a.DisplayedRecords(), (QList<int>{2, 1, 3, 0}));
        a.grid.SortBy(QStringLiteral("colName"), Qt::DescendingOrder);
        QCOMPARE(a.DisplayedRecords(), (QList<int>{0, 1, 3, 2}));
    }

    void headerClickSortsAndTogglesOrder()
    {
        AssetGrid a;
        a.Show();
        QHeaderView* header = a.grid.View()->horizontalHeader();
        const int column = a.grid.ColumnByName(QStringLiteral("colYear"));
        // A point 10 pixels inside the colYear section, on the label and away from the section
        // border, so the click sorts rather than starting a resize.
        const QPoint label(header->sectionViewportPosition(column) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, label);
        // The first click sorts ascending and the second click on the same header sorts
        // descending; the results match the sortsByTypeStably rows.
        QCOMPARE(a.DisplayedRecords(), (QList<int>{4, 0, 2, 1, 3}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, label);
        QCOMPARE(a.DisplayedRecords(), (QList<int>{3, 1, 0, 2, 4}));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    void valueFilterShowsInPanelAndClears()
    {
        AssetGrid a;
        // A value filter on the name shared by records 0, 2 and 4. The filter text uses the column
        // caption in brackets.
        a.grid.SetValueFilter(QStringLiteral("colName"), QStringLiteral("桌子"));
        QCOMPARE(a.DisplayedRecords(), (QList<int>{0, 2, 4}));
        QCOMPARE(a.grid.FilterText(), QStringLiteral("[资产名称] = 桌子"));
        auto* panel = a.grid.findChild<FilterPanel*>();
        QCOMPARE(panel->FilterText(), QStringLiteral("[资产名称] = 桌子"));
        // A second column's filter is combined with "and", leaving only the year-5 records with
        // that name: 0 and 2.
        a.grid.SetValueFilter(QStringLiteral("colYear"), QStringLiteral("5"));
        QCOMPARE(a.DisplayedRecords(), (QList<int>{0, 2}));
        QCOMPARE(panel->FilterText(), QStringLiteral("[资产名称] = 桌子 and [使用年限] = 5"));

        // The panel's clear button removes every value filter, and it stays disabled while no
        // filter is set.
        panel->ClearButton()->click();
        QCOMPARE(a.grid.RowCount(), 5);
        QCOMPARE(panel->FilterText(), QString());
        QVERIFY(!panel->ClearButton()->isEnabled());
    }

    void valueFilterFiltersOnShownTextAndBlanks()
    {
        AssetGrid a;
        // The filter compares against the shown text, so with this format "2024-01-15" matches
        // record 3 even though its stored value has a time.
        a.grid.SetColumnFormat(QStringLiteral("colDate"), QStringLiteral("yyyy-mm-dd"));
        a.grid.SetValueFilter(QStringLiteral("colDate"), QStringLiteral("2024-01-15"));
        QCOMPARE(a.DisplayedRecords(), (QList<int>{3}));
        // An empty value selects blank cells, record 2's NULL date, and the filter text uses the
        // blank wording instead of "= value".
        a.grid.SetValueFilter(QStringLiteral("colDate"), QString());
        QCOMPARE(a.DisplayedRecords(), (QList<int>{2}));
        QCOMPARE(a.grid.FilterText(), QStringLiteral("[入账日期] 为空"));
        a.grid.SetValueFilter(QStringLiteral("colDate"), QStringLiteral("1999-01-01"));
        // When no row is left there is no focused record (-1) and nothing is selected.
        QCOMPARE(a.grid.RowCount(), 0);
        QCOMPARE(a.grid.FocusedRecordRow(), -1);
        QVERIFY(a.grid.SelectedRecordRows().isEmpty());
    }

    void dropDownListsDistinctValuesAndFilters()
    {
        AssetGrid a;
        a.Show();
        // Distinct values list a blank first and then the numbers in numeric order (5, 10, 100),
        // not as text, which would give 10, 100, 5.
        QCOMPARE(a.grid.DistinctValues(QStringLiteral("colYear")),
                 (QStringList{QString(), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("100")}));
        ValueFilterPopup* popup = a.grid.ShowValueFilter(QStringLiteral("colYear"));
        QListWidget* list = popup->List();
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        // The popup adds an "all" entry and names the blank entry, so the list has two more items
        // than the distinct values do; item 3 is "10".
        QCOMPARE(shown, (QStringList{QStringLiteral("(全部)"), QStringLiteral("(空白)"), QStringLiteral("5"),
                                     QStringLiteral("10"), QStringLiteral("100")}));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
        // A single click on an entry applies its filter; only record 1 has 10 years.
        QCOMPARE(a.DisplayedRecords(), (QList<int>{1}));
        QCOMPARE(a.grid.FilterText(), QStringLiteral("[使用年限] = 10"));

        popup = a.grid.ShowValueFilter(QStringLiteral("colYear"));
        // Reopening the popup marks the active value as the current item.
        QCOMPARE(popup->List()->currentItem()->text(), QStringLiteral("10"));
        // Item 0, the "all" entry, removes this column's filter.
        QTest::mouseClick(popup->List()->viewport(), Qt::LeftButton, {}, popup->List()->visualItemRect(popup->List()->item(0)).center());
        QCOMPARE(a.grid.RowCount(), 5);
        QCOMPARE(a.grid.FilterText(), QString());
    }

    void selectedRowsComeInRecordOrderUnderADescendingSort()
    {
        AssetGrid a;
        a.Show();
        a.grid.SortBy(QStringLiteral("colAmount"), Qt::DescendingOrder);
        // Descending amount puts NULL last: 5000 (3), 1200.5 (0), 0.25 (4), -300 (1), NULL (2).
        QCOMPARE(a.DisplayedRecords(), (QList<int>{3, 0, 4, 1, 2}));
        a.Click(0);
        a.Click(2, Qt::ControlModifier);
        a.Click(3, Qt::ControlModifier);
        // View rows 0, 2 and 3 are records 3, 4 and 1; SelectedRecordRows returns them sorted by
        // record row, not in click or display order.
        QCOMPARE(a.grid.SelectedRecordRows(), (QList<int>{1, 3, 4}));
        a.Click(4, Qt::ShiftModifier);
        // The Shift-click adds view rows 3 and 4 (records 1 and 2) and keeps the earlier Ctrl
        // picks, giving 1, 2, 3 and 4.
        QCOMPARE(a.grid.SelectedRecordRows(), (QList<int>{1, 2, 3, 4}));

        // A new sort keeps the same records selected.
        a.grid.SortBy(QStringLiteral("colCode"));
        QCOMPARE(a.grid.SelectedRecordRows(), (QList<int>{1, 2, 3, 4}));

        a.grid.SelectAll();
        QCOMPARE(a.grid.SelectedRecordRows(), (QList<int>{0, 1, 2, 3, 4}));
        a.grid.ClearSelection();
        QVERIFY(a.grid.SelectedRecordRows().isEmpty());
    }

    void rowsHiddenByAFilterAreNeverSelectedOrExported()
    {
        AssetGrid a;
        // Descending code order, case ignored, is B2 (3), a1 (4), 9 (1), 100 (2), 10 (0).
        a.grid.SortBy(QStringLiteral("colCode"), Qt::DescendingOrder);
        a.grid.SelectAll();
        a.grid.SetValueFilter(QStringLiteral("colName"), QStringLiteral("桌子"));
        // The filter drops the selection of records 1 and 3 that it hides; a later SelectAll
        // selects only the rows shown.
        QCOMPARE(a.grid.SelectedRecordRows(), (QList<int>{0, 2, 4}));
        a.grid.SelectAll();
        QCOMPARE(a.grid.SelectedRecordRows(), (QList<int>{0, 2, 4}));

        QList<QVariant> codes;
        // Export runs over the rows shown in display order. values[0] is the first visible column,
        // colCode, because colID is hidden.
        a.grid.ForEachExportRow([&](const QVariantList& values) { codes << values[0]; });
        QCOMPARE(codes, (QList<QVariant>{QStringLiteral("a1"), QStringLiteral("100"), QStringLiteral("10")}));

        // Rows that were hidden come back unselected.
        a.grid.ClearFilters();
        // Records 1 and 3 come back unselected while 0, 2 and 4 stay selected.
        QCOMPARE(a.grid.SelectedRecordRows(), (QList<int>{0, 2, 4}));
    }

    void footer_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("sum");
        // 1200.5 - 300 + 0.25 + 5000 = 5900.75; the NULL amount of record 2 adds nothing.
        QTest::newRow("all rows") << QString() << QString() << "共计5条记录" << "合计：￥5,900.75";
        // Filtered to records 0, 2 and 4: 1200.5 + NULL + 0.25 = 1200.75.
        QTest::newRow("filtered") << QString() << "桌子" << "共计3条记录" << "合计：￥1,200.75";
        // A negative total uses the second format section, which has no "合计：" prefix.
        QTest::newRow("negative sum") << QString() << "椅子" << "共计1条记录" << "￥-300.00";
        // With no rows, the sum is 0 and shows through the positive section.
        QTest::newRow("filter leaves none") << QString() << "沙发" << "共计0条记录" << "合计：￥0.00";
        // The where clause yields an empty query, which gives the same footers as a filter that
        // leaves nothing.
        QTest::newRow("empty query") << " where 1=0" << QString() << "共计0条记录" << "合计：￥0.00";
    }
    void footer()
    {
        QFETCH(QString, where);
        QFETCH(QString, name);
        QFETCH(QString, count);
        QFETCH(QString, sum);
        AssetGrid a(where);
        if (!name.isEmpty()) a.grid.SetValueFilter(QStringLiteral("colName"), name);
        QCOMPARE(a.grid.FooterText(QStringLiteral("colCode")), count);
        QCOMPARE(a.grid.FooterText(QStringLiteral("colAmount")), sum);
        // A column without a summary has empty footer text.
        QCOMPARE(a.grid.FooterText(QStringLiteral("colName")), QString());
    }

    // MIN, MAX and AVG footers over the values shown, empty cells left out.
    void footerMinMaxAverage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("values");  // as SQL, NULL for an empty cell
        QTest::addColumn<QString>("footer");
        QTest::newRow("min") << int(SummaryKind::Min) << "5,3,8" << "3.00";
        QTest::newRow("max") << int(SummaryKind::Max) << "5,3,8" << "8.00";
        QTest::newRow("max of negatives") << int(SummaryKind::Max) << "-5,-3" << "-3.00";
        QTest::newRow("min skips empty") << int(SummaryKind::Min) << "5,NULL,8" << "5.00";
        QTest::newRow("max skips empty") << int(SummaryKind::Max) << "-5,NULL,-3" << "-3.00";
        // NULL is skipped rather than counted as zero, so the average is (10 + 20) / 2 = 15, not
        // 10.
        QTest::newRow("average skips empty") << int(SummaryKind::Average) << "10,NULL,20" << "15.00";
    }
    void footerMinMaxAverage()
    {
        QFETCH(int, kind);
        QFETCH(QString, values);
        QFETCH(QString, footer);
        // Creating the table in each data row is possible because init gives each row a fresh
        // folder.
        folder->Exec(QStringLiteral("create table Figures(v REAL)"));
        for (const QString& v : values.split(u','))
            folder->Exec(QStringLiteral("insert into Figures(v) values(%1)").arg(v));
        Query query(&DM->AdoConn);
        // Ordered by rowid, so the records keep the order of the values in the data row.
        query.SetSQL(QStringLiteral("select v from Figures order by rowid"));
        query.Open();
        DataGrid grid;
        grid.SetQuery(&query);
        grid.AddColumn(QStringLiteral("colV"), QStringLiteral("v"));
        grid.SetSummary(QStringLiteral("colV"), SummaryKind(kind), QStringLiteral("0.00"));
        QCOMPARE(grid.FooterText(QStringLiteral("colV")), footer);
    }

    void footerFollowsAReload()
    {
        AssetGrid a;
        folder->Exec(QStringLiteral("insert into Asset(zcCode,zcName,zcAmount) values('C3','柜子',-10000)"));
        // Reopening the query reloads the rows, and the footers follow: six records, and 5900.75 -
        // 10000 = -4099.25, shown through the negative section.
        a.query.Open();
        QCOMPARE(a.grid.FooterText(QStringLiteral("colCode")), QStringLiteral("共计6条记录"));
        QCOMPARE(a.grid.FooterText(QStringLiteral("colAmount")), QStringLiteral("￥-4,099.25"));
    }

    // A twelve-digit total must never show as its last digits only.
    void footerIsWidenedOrElidedNeverCut()
    {
        // Record 3's amount becomes 123456789662.34, so the sum is 123,456,790,563.09, a text far
        // wider than the default column.
        folder->Exec(QStringLiteral("update Asset set zcAmount=123456789662.34 where ID=4"));
        AssetGrid a;
        const QString total = a.grid.FooterText(QStringLiteral("colAmount"));
        // Only the start is checked, so the test passes whatever grouping follows past that
        // prefix.
        QVERIFY(total.startsWith(QStringLiteral("合计：￥123,456,79")));
        // Laid out at 100 pixels, the column widens to its footer.
        QCOMPARE(a.grid.ShownFooterText(QStringLiteral("colAmount")), total);
        QCOMPARE(a.grid.ShownFooterText(QStringLiteral("colCode")), QStringLiteral("共计5条记录"));

        // Narrowed by the user: the text is elided from its end, its start stays.
        const int column = a.grid.ColumnByName(QStringLiteral("colAmount"));
        // A section narrower than the text has its footer elided at the end with "…", keeping the
        // "合" prefix visible.
        a.grid.View()->horizontalHeader()->resizeSection(column, 60);
        const QString narrow = a.grid.ShownFooterText(QStringLiteral("colAmount"));
        QVERIFY2(narrow.endsWith(u'…') && narrow.startsWith(u'合'), qPrintable(narrow));

        // Columns sharing the grid's width cannot widen: elided too.
        a.grid.SetAutoWidth(true);
        a.grid.resize(250, 300);
        a.Show();
        QVERIFY(a.grid.ShownFooterText(QStringLiteral("colAmount")).endsWith(u'…'));

        // A best fit counts the footer, also where the cells are narrower than it.
        a.grid.SetAutoWidth(false);
        // Both the stored width and the header section of colCode are set to 20 pixels, as is the
        // amount section. BestFit must then widen each one to its full footer, because the code
        // cells ('10', 'B2' and so on) alone would fit in less.
        a.grid.SetColumnWidth(QStringLiteral("colCode"), 20);
        a.grid.View()->horizontalHeader()->resizeSection(a.grid.ColumnByName(QStringLiteral("colCode")), 20);
        a.grid.View()->horizontalHeader()->resizeSection(column, 20);
        a.grid.BestFit();
        QCOMPARE(a.grid.ShownFooterText(QStringLiteral("colCode")), QStringLiteral("共计5条记录"));
        QCOMPARE(a.grid.ShownFooterText(QStringLiteral("colAmount")), total);
    }

    // Shared width: the columns fill the grid in the ratio of their widths, none below its least
    // width; a kept column stays as it is; too little room scrolls sideways.
    void sharedWidthHonoursLeastWidths()
    {
        AssetGrid a;
        // Hiding colClear and colDate leaves four visible columns: colCode (kept), colName,
        // colYear and colAmount.
        a.grid.SetColumnVisible(QStringLiteral("colClear"), false);
        a.grid.SetColumnVisible(QStringLiteral("colDate"), false);
        a.grid.SetAutoWidth(true);
        // A kept width takes no part in sharing, so colCode stays at 120 at every grid size below.
        a.grid.SetKeptWidth(QStringLiteral("colCode"), 120);
        a.grid.SetColumnMinWidth(QStringLiteral("colName"), 200);
        a.grid.resize(900, 300);
        a.Show();
        QHeaderView* header = a.grid.View()->horizontalHeader();
        const auto width = [&](const char* name) { return header->sectionSize(a.grid.ColumnByName(QString::fromLatin1(name))); };
        const int room = a.grid.View()->viewport()->width();
        QCOMPARE(width("colCode"), 120);
        // The three shared columns fill exactly the rest of the viewport, so no pixel is left over
        // or lost to rounding.
        QCOMPARE(width("colName") + width("colYear") + width("colAmount"), room - 120);
        QVERIFY(qAbs(width("colName") - width("colYear")) <= 1);  // equal shares while the least width is met

        a.grid.resize(400, 300);
        // At 400 pixels an equal share would be below colName's least width, so it is held at 200
        // and the other two split the rest. QTRY waits for the layout that follows the resize.
        QTRY_COMPARE(width("colName"), 200);
        QCOMPARE(width("colCode"), 120);
        QCOMPARE(width("colYear") + width("colAmount") + 320, a.grid.View()->viewport()->width());

        a.grid.resize(250, 300);
        // At 250 pixels the kept 120 plus the 200 least width exceed the room, so a horizontal
        // scroll bar appears instead of colName shrinking.
        QTRY_VERIFY(a.grid.View()->horizontalScrollBar()->isVisible());
        QCOMPARE(width("colName"), 200);
    }

    // Shared width: a border the user drags sets its column's width, and the other shared
    // columns give way so that the columns still fill the grid; the program's own changes of
    // width (hiding and showing a column) leave the sharing as it was.
    void draggedBorderSetsItsColumnTheOthersGiveWay()
    {
        AssetGrid a;
        a.grid.SetColumnVisible(QStringLiteral("colClear"), false);
        a.grid.SetColumnVisible(QStringLiteral("colDate"), false);
        a.grid.SetAutoWidth(true);
        a.grid.resize(900, 300);
        a.Show();
        QHeaderView* header = a.grid.View()->horizontalHeader();
        const auto width = [&](const char* name) { return header->sectionSize(a.grid.ColumnByName(QString::fromLatin1(name))); };
        const int room = a.grid.View()->viewport()->width();
        // Hiding and showing a column is a change made by the program; afterwards colCode and
        // colName must still be equal shares.
        a.grid.SetColumnVisible(QStringLiteral("colYear"), false);
        a.grid.SetColumnVisible(QStringLiteral("colYear"), true);
        QCOMPARE(width("colCode"), width("colName"));  // still shared alike

        const int name = width("colName"), amount = width("colAmount");
        const int column = a.grid.ColumnByName(QStringLiteral("colCode"));
        // One pixel inside the right edge of the colCode section, where the header starts a
        // resize.
        const QPoint border(header->sectionViewportPosition(column) + width("colCode") - 1, header->height() / 2);
        const int dragged = width("colCode") + 60;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, border);
        // Two moves, 30 then 60 pixels, so the header sees a drag in progress before the release.
        QTest::mouseMove(header->viewport(), border + QPoint(30, 0));
        QTest::mouseMove(header->viewport(), border + QPoint(60, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, border + QPoint(60, 0));
        QCOMPARE(width("colCode"), dragged);
        // The 60 pixels gained by colCode are taken from the other shared columns, and the four
        // still sum to the viewport width.
        QVERIFY(width("colName") < name && width("colAmount") < amount);
        QCOMPARE(width("colCode") + width("colName") + width("colYear") + width("colAmount"), room);

        // Widening the grid hands the extra room to the other columns; the width the user dragged
        // is kept.
        a.grid.resize(1000, 300);  // more room: the dragged column keeps its width
        QTRY_COMPARE(width("colCode") + width("colName") + width("colYear") + width("colAmount"),
                     a.grid.View()->viewport()->width());
        QCOMPARE(width("colCode"), dragged);
    }

    void cursorAndFocusFollowEachOther()
    {
        AssetGrid a;
        a.Show();
        // The spy counts FocusedRowChanged, whose first argument is the new focused record row.
        QSignalSpy focused(&a.grid, &DataGrid::FocusedRowChanged);
        QCOMPARE(a.grid.FocusedRecordRow(), 0);
        a.grid.SortBy(QStringLiteral("colAmount"), Qt::DescendingOrder);  // display: 3, 0, 4, 1, 2
        QCOMPARE(a.grid.FocusedRecordRow(), 0);
        // A sort moves record 0 to view row 1 but keeps it focused, with no signal.
        QCOMPARE(focused.count(), 0);  // a sort is no change of focus

        // Moving the query's cursor moves the grid's focus and current view row (record 4 is shown
        // at row 2) and makes it the only selected record.
        a.query.MoveTo(4);
        QCOMPARE(a.grid.FocusedRecordRow(), 4);
        QCOMPARE(a.grid.View()->currentIndex().row(), 2);
        QCOMPARE(a.grid.SelectedRecordRows(), QList<int>{4});
        // Next follows record order, and from the last record (4) it stays there without a signal,
        // which is why the spy holds two emissions: MoveTo and Prior.
        a.query.Next();  // record order, whatever the grid shows
        QCOMPARE(a.grid.FocusedRecordRow(), 4);
        a.query.Prior();
        QCOMPARE(a.grid.FocusedRecordRow(), 3);
        QCOMPARE(focused.count(), 2);
        QCOMPARE(focused.last().at(0).toInt(), 3);

        // View row 4 is record 2 under this sort, so the click moves the query to record 2, whose
        // code is '100'.
        a.Click(4);
        QCOMPARE(a.query.Cursor(), 2);
        QCOMPARE(a.query.FieldByName(QStringLiteral("zcCode")).AsString(), QStringLiteral("100"));
        // FocusRecordRow goes the other way, from the grid to the query's cursor.
        a.grid.FocusRecordRow(1);
        QCOMPARE(a.query.Cursor(), 1);

        // A filter that hides the cursor's record moves the cursor to the first row shown.
        a.grid.SetValueFilter(QStringLiteral("colName"), QStringLiteral("桌子"));
        // The filter keeps records 0, 2 and 4 and hides record 1, so focus and cursor move to
        // record 0, the first row shown.
        QCOMPARE(a.grid.FocusedRecordRow(), 0);
        QCOMPARE(a.query.Cursor(), 0);
    }

    void reloadKeepsSortAndFilter()
    {
        AssetGrid a;
        a.grid.SortBy(QStringLiteral("colCode"), Qt::DescendingOrder);
        a.grid.SetValueFilter(QStringLiteral("colName"), QStringLiteral("桌子"));
        folder->Exec(QStringLiteral("insert into Asset(zcCode,zcName) values('Z9','桌子')"));
        // A closed query leaves the grid with no rows; the sort and filter settings are kept for
        // the reopen.
        a.query.Close();
        QCOMPARE(a.grid.RowCount(), 0);
        a.query.Open();
        // Record 5 is the new 'Z9' asset. Code descending among the filtered name gives Z9 (5), a1
        // (4), 100 (2), 10 (0).
        QCOMPARE(a.DisplayedRecords(), (QList<int>{5, 4, 2, 0}));
        // The reopened query stands on its first record, and the grid focuses it where it is shown.
        QCOMPARE(a.grid.FocusedRecordRow(), 0);
        // Record 0 sorts last among the four rows shown, so the focused record sits at view row 3.
        QCOMPARE(a.grid.View()->currentIndex().row(), 3);
        QCOMPARE(a.query.Cursor(), 0);
    }

    // The commands act on the focused row: after a reload it must be in view, wherever a sort
    // puts it, or the user would act on a row they cannot see.
    void reloadScrollsTheFocusedRowIntoView()
    {
        // Inserts count assets whose code and amount are both their index, so amounts
        // from..from+count-1 sit between -300 and 1200.5.
        const auto addAssets = [this](int from, int count) {
            QStringList inserts;
            for (int i = from; i < from + count; ++i)
                inserts << QStringLiteral("insert into Asset(zcCode,zcName,zcAmount) values('%1','物品',%2)").arg(i).arg(i);
            folder->Exec(inserts);
        };
        addAssets(0, 100);
        AssetGrid a;
        a.grid.resize(600, 300);
        a.Show();
        a.grid.SortBy(QStringLiteral("colAmount"));  // record 0 (1200.5) is next to last
        QTableView* view = a.grid.View();
        view->scrollToTop();
        // After the reopen there are 305 records. Record 0 (1200.5) is still next to last under
        // the ascending sort, far below the top the view was scrolled to.
        addAssets(100, 200);  // more rows than the view had room to scroll for
        a.query.Close();
        a.query.Open();
        QCOMPARE(a.grid.FocusedRecordRow(), 0);
        // QTRY waits for the scroll that follows the reload; the current cell's rectangle must
        // overlap the viewport.
        QTRY_VERIFY(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));
    }

    // Ctrl+Home and Ctrl+End go to the first and the last row shown and make it the one selected
    // row: the row the commands act on is the row the user sees marked.
    void ctrlHomeAndEndSelectTheRowTheyReach_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << 4;
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << 0;
    }
    void ctrlHomeAndEndSelectTheRowTheyReach()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        AssetGrid a;
        a.Show();
        a.grid.SortBy(QStringLiteral("colAmount"), Qt::DescendingOrder);  // display: 3, 0, 4, 1, 2
        // Clicks view row 2 (record 4) first, so the keys start from a single selection in the
        // middle of the list.
        a.Click(2);
        QTest::keyClick(a.grid.View(), Qt::Key(key), Qt::ControlModifier);
        // Under the descending amount sort, row 4 is record 2 (Ctrl+End) and row 0 is record 3
        // (Ctrl+Home); the cursor, focus and sole selection all move to it.
        const int record = a.grid.RecordRow(row);
        QCOMPARE(a.grid.FocusedRecordRow(), record);
        QCOMPARE(a.grid.SelectedRecordRows(), QList<int>{record});
        QCOMPARE(a.query.Cursor(), record);
    }

    void doubleClickAndContextMenuReportRecords()
    {
        AssetGrid a;
        a.Show();
        a.grid.SortBy(QStringLiteral("colCode"), Qt::DescendingOrder);  // display: 3, 4, 1, 2, 0
        QSignalSpy doubled(&a.grid, &DataGrid::DoubleClicked);
        QSignalSpy menu(&a.grid, &DataGrid::ContextMenuRequested);
        QTableView* view = a.grid.View();
        // View row 1 under this sort is record 4; column 2 is colName.
        const QPoint cell = view->visualRect(view->model()->index(1, 2)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);  // a double click follows a press
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(doubled.count(), 1);
        // DoubleClicked carries the record row, not the view row.
        QCOMPARE(doubled.first().at(0).toInt(), 4);
        QContextMenuEvent event(QContextMenuEvent::Mouse, cell, view->viewport()->mapToGlobal(cell));
        QApplication::sendEvent(view->viewport(), &event);
        QCOMPARE(menu.count(), 1);
        // ContextMenuRequested carries the global position of the event.
        QCOMPARE(menu.first().at(0).toPoint(), view->viewport()->mapToGlobal(cell));
    }

    void exportGivesTypedValuesOfVisibleColumnsInScreenOrder()
    {
        AssetGrid a;
        // The format changes only the shown text; export still hands out the raw double 1200.5.
        a.grid.SetColumnFormat(QStringLiteral("colAmount"), QStringLiteral(",0.00"));
        a.grid.SetColumnVisible(QStringLiteral("colName"), false);
        QHeaderView* header = a.grid.View()->horizontalHeader();
        // colDate is moved to visual position 1, right after the hidden colID, so it is exported
        // first; captions follow screen order, not logical order.
        header->moveSection(header->visualIndex(a.grid.ColumnByName(QStringLiteral("colDate"))), 1);
        QCOMPARE(a.grid.ExportCaptions(), (QStringList{QStringLiteral("入账日期"), QStringLiteral("资产编号"), QStringLiteral("使用年限"),
                                                       QStringLiteral("原值"), QStringLiteral("清理")}));
        QList<QVariantList> rows;
        a.grid.ForEachExportRow([&](const QVariantList& values) { rows << values; });
        QCOMPARE(rows.size(), 5);
        // Values keep their types: a QDate for a plain date, text for the code, a double for the
        // year, a double for the amount and a bool for IsClear.
        QCOMPARE(rows[0], (QVariantList{QDate(2024, 3, 5), QStringLiteral("10"), 5.0, 1200.5, false}));
        // Record 3's date with a time exports as a QDateTime rather than a QDate.
        QCOMPARE(rows[3][0], QVariant(QDateTime(QDate(2024, 1, 15), QTime(8, 30))));
        QCOMPARE(rows[1][4], QVariant(true));
        QVERIFY(rows[2][0].isNull());
        QVERIFY(rows[2][3].isNull());
        // A NULL amount is a null variant with no type at all, not a null double.
        QCOMPARE(rows[2][3].typeId(), QMetaType::UnknownType);
        QCOMPARE(rows[0][2].typeId(), QMetaType::Double);
    }

    void readOnlyByDefault()
    {
        AttachGrid e;
        DataGrid plain;
        // A second grid on the same query, without SetEditable: its cells lack the editable flag
        // and setData refuses the write.
        plain.SetQuery(&e.query);
        plain.AddColumn(QStringLiteral("n"), QStringLiteral("Name"));
        QVERIFY(!(plain.Model()->index(0, 0).flags() & Qt::ItemIsEditable));
        QVERIFY(!plain.Model()->setData(plain.Model()->index(0, 0), QStringLiteral("x"), Qt::EditRole));
        QVERIFY(e.grid.Model()->index(0, 1).flags() & Qt::ItemIsEditable);
    }

    void editsWriteThroughTheQuery()
    {
        AttachGrid e;
        e.grid.SortBy(QStringLiteral("tvAttachName"), Qt::DescendingOrder);  // 鼠标 (ID 2) first
        // Under the descending name sort, view row 0 is ID 2. The new quantity is written to the
        // database, shown in the cell and added to the footer: 12.5 + 1 = 13.50.
        QVERIFY(e.Edit(0, QStringLiteral("tvAttachQuantity"), QStringLiteral("12.5")));
        QCOMPARE(folder->Scalar(QStringLiteral("select Quantity from attachAsset where ID=2")), QStringLiteral("12.5"));
        QCOMPARE(e.Cell(0, QStringLiteral("tvAttachQuantity")).data().toString(), QStringLiteral("12.5"));
        QCOMPARE(e.grid.FooterText(QStringLiteral("tvAttachQuantity")), QStringLiteral("13.50"));
        // A value with quotes is stored exactly as typed.
        QVERIFY(e.Edit(1, QStringLiteral("tvAttachName"), QStringLiteral("键盘 '104'")));
        QCOMPARE(folder->Scalar(QStringLiteral("select Name from attachAsset where ID=1")), QStringLiteral("键盘 '104'"));
        // Empty text is stored as NULL, not as an empty string or zero.
        QVERIFY(e.Edit(1, QStringLiteral("tvAttachQuantity"), QString()));
        QCOMPARE(folder->Scalar(QStringLiteral("select Quantity is null from attachAsset where ID=1")), QStringLiteral("1"));
    }

    void failedEditsShowTheMessageAndKeepTheRow_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("not a number") << "tvAttachQuantity" << "abc";
        // 51 characters, one more than the name column accepts, is the second way to make the
        // write fail.
        QTest::newRow("text too long for the column") << "tvAttachName" << QString(51, u'x');
    }
    void failedEditsShowTheMessageAndKeepTheRow()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        AttachGrid e;
        // ScriptedPrompts records the messages instead of showing them; exactly one error must
        // appear.
        ScriptedPrompts prompts;
        QVERIFY(!e.Edit(0, column, text));
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        // After a failed write the query is back in Browse, and both the cells and the database
        // keep the old values of ID 1.
        QCOMPARE(e.query.GetState(), Query::State::Browse);
        QCOMPARE(e.Cell(0, QStringLiteral("tvAttachName")).data().toString(), QStringLiteral("键盘"));
        QCOMPARE(e.Cell(0, QStringLiteral("tvAttachQuantity")).data().toString(), QStringLiteral("1"));
        QCOMPARE(folder->Scalar(QStringLiteral("select Name || '/' || Quantity from attachAsset where ID=1")), QStringLiteral("键盘/1.0"));
    }

    void appendedAndDeletedRowsFollowTheQuery()
    {
        AttachGrid e;
        e.grid.SortBy(QStringLiteral("tvAttachName"));
        // Append adds a record to the query at once, before it is posted, and the grid shows it as
        // record 2.
        e.query.Append();
        e.query.FieldByName(QStringLiteral("zcCode")).SetValue(QStringLiteral("A1"));
        QCOMPARE(e.grid.RowCount(), 3);
        QCOMPARE(e.grid.FocusedRecordRow(), 2);
        // Under a sort by name the new, still empty row is placed last rather than at its sorted
        // place.
        QCOMPARE(e.grid.View()->currentIndex().row(), 2);  // sorted: a new row goes last
        // Editing the new row posts it: the database gains the row with code 'A1' and the query
        // returns to Browse.
        QVERIFY(e.Edit(2, QStringLiteral("tvAttachName"), QStringLiteral("显示器")));
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from attachAsset where zcCode='A1' and Name='显示器'")), QStringLiteral("1"));
        QCOMPARE(e.query.GetState(), Query::State::Browse);

        e.query.MoveTo(0);
        // After a delete the grid's focus follows the query's new cursor, and the focused row's
        // shown name matches the query's current field.
        e.query.Delete();
        QCOMPARE(e.grid.RowCount(), 2);
        QCOMPARE(e.grid.FocusedRecordRow(), e.query.Cursor());
        QCOMPARE(e.grid.Model()->CellText(e.grid.FocusedRecordRow(), 1), e.query.FieldByName(QStringLiteral("Name")).AsString());
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from attachAsset where zcCode='A1'")), QStringLiteral("2"));

        e.query.Append();
        // Cancelling an append removes the unposted row from the grid again.
        e.query.Cancel();
        QCOMPARE(e.grid.RowCount(), 2);
        QCOMPARE(e.grid.FocusedRecordRow(), e.query.Cursor());
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
