/*
 * Checks the register's main window against a small test database that MainWindowFixture builds
 * and shows anew for each test slot: five listed assets with codes 00001 to 00005 and a disposed
 * 00006. The tests select tree nodes, type into the search edits, change rows through f.folder and
 * reload, and then read the list through f.Codes(), the grid footers, the query's statement and
 * FilterIDs(). They also cover the grid-mode threshold read from the environment, cursor movement,
 * selection order, sorting, the field combo, and the wait cursor during reloads. GetMainFunction()
 * reaches the form only while it lives.
 */
#include "LayoutDump.h"
#include "MainWindowFixture.h"
#include "core/mhScrollText.h"
#include "core/uAssetSelect.h"
#include "core/uCommon.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/QueryModel.h"
#include "platform/widgets/TreeList.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

namespace {
// Walks every item of the tree in pre-order and returns the first whose colID and colType texts
// both match, or nullptr when none does. The id alone does not identify a node: "1" is both the
// category group (type 01) and a source entry (type 02).
QTreeWidgetItem* Node(TreeList* tree, const QString& id, const QString& type)
{
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
        if (tree->NodeText(*it, QStringLiteral("colID")) == id && tree->NodeText(*it, QStringLiteral("colType")) == type) return *it;
    return nullptr;
}

// Reads colCaption of the direct children only, in child order; a leaf gives an empty list.
QStringList Captions(const TreeList* tree, const QTreeWidgetItem* parent)
{
    QStringList captions;
    for (int i = 0; i < parent->childCount(); ++i) captions << tree->NodeText(parent->child(i), QStringLiteral("colCaption"));
    return captions;
}
}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void showBuildsTheTreeAndListsEveryAssetNotDisposed()
    {
        MainWindowFixture f;
        TreeList* tree = f.form->cxTreeList1;
        // One top-level root, id "0000", holds four group nodes: categories (id 1, type 01),
        // sources (id 1111, whose children have type 02), usage, and depreciation methods.
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(tree->NodeText(root, QStringLiteral("colID")), QStringLiteral("0000"));
        QCOMPARE(Captions(tree, root), (QStringList{"资产分类", "资产来源", "使用情况", "折旧方式"}));
        QTreeWidgetItem* categories = root->child(0);
        QCOMPARE(tree->NodeText(categories, QStringLiteral("colID")), QStringLiteral("1"));
        QCOMPARE(tree->NodeText(categories, QStringLiteral("colType")), QStringLiteral("01"));
        QCOMPARE(Captions(tree, categories), (QStringList{"办公设备", "车辆"}));
        // The first category's first child has one child of its own, a leaf three levels below the
        // group.
        QCOMPARE(Captions(tree, categories->child(0)->child(0)), QStringList{"笔记本"});
        QCOMPARE(Captions(tree, root->child(3)), (QStringList{"平均年限法", "年数总和法", "双倍余额递减法"}));
        QCOMPARE(tree->NodeText(root->child(1), QStringLiteral("colID")), QStringLiteral("1111"));
        QCOMPARE(tree->NodeText(root->child(1)->child(0), QStringLiteral("colType")), QStringLiteral("02"));
        // After show the root and the category group are expanded and the root is current, so the
        // list holds every asset that is not disposed.
        QVERIFY(root->isExpanded() && categories->isExpanded());
        QCOMPARE(tree->currentItem(), root);
        QCOMPARE(f.Codes(), (QStringList{"00001", "00002", "00003", "00004", "00005"}));
        QCOMPARE(f.form->StatusPanel[0]->text(), QStringLiteral("当前登陆：系统管理员"));
        QCOMPARE(f.form->mhScrollText1->ScrollText(), QStringLiteral("欢迎使用沐衡固定资产管理软件"));
        // The depreciated-amount column is hidden by default.
        QVERIFY(!f.form->tvMain->ColumnVisible(QStringLiteral("tvMainzcYiZheJiu")));
        // The code footer counts the rows and the amount footer sums them: five rows totalling
        // 1,050.00.
        QCOMPARE(f.form->tvMain->FooterText(QStringLiteral("tvMainzcCode")), QStringLiteral("共计5条记录"));
        QCOMPARE(f.form->tvMain->FooterText(QStringLiteral("tvMainzcAmount")), QStringLiteral("合计：￥1,050.00"));
        QCOMPARE(f.form->windowTitle(), QStringLiteral("沐衡固定资产管理软件"));
    }

    // A twelve-digit total stands whole under 原值, its column widened to it.
    void aTwelveDigitTotalShowsWhole()
    {
        MainWindowFixture f;
        // Before this update the total is 1,050.00. Setting 00001 to 123456789662.34 gives
        // 123,456,790,612.34, so the other four rows sum to 950.00 and 00001 was 100.00.
        f.folder.Exec(QStringLiteral("update Asset set zcAmount=123456789662.34 where zcCode='00001'"));
        GetMainFunction()->RefreshAssetList();
        const QString total = f.form->tvMain->FooterText(QStringLiteral("tvMainzcAmount"));
        QCOMPARE(total, QStringLiteral("合计：￥123,456,790,612.34"));
        // What the grid displays equals the full footer text, so the widened column does not cut
        // the total short.
        QCOMPARE(f.form->tvMain->ShownFooterText(QStringLiteral("tvMainzcAmount")), total);
    }

    void nodeFilters_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("filterIDs");
        // A category filters by itself and all its descendants, joined with commas (2 gives 2,3,4,
        // while the leaf 5 gives only 5). Source, usage and depreciation nodes filter by their
        // single id.
        QTest::newRow("category with descendants") << "2" << "01" << QStringList{"00001", "00002", "00003", "00005"} << "2,3,4";
        QTest::newRow("middle category") << "3" << "01" << QStringList{"00002", "00003", "00005"} << "3,4";
        QTest::newRow("leaf category") << "5" << "01" << QStringList{"00004"} << "5";
        QTest::newRow("asset source") << "2" << "02" << QStringList{"00002"} << "2";
        QTest::newRow("usage status") << "8" << "03" << QStringList{"00001", "00002", "00004"} << "8";
        QTest::newRow("depreciation method") << "39" << "05" << QStringList{"00001", "00003", "00005"} << "39";
    }
    void nodeFilters()
    {
        QFETCH(QString, id);
        QFETCH(QString, type);
        QFETCH(QStringList, codes);
        QFETCH(QString, filterIDs);
        MainWindowFixture f;
        // Selecting the node is enough to reload the list; no refresh is called.
        f.form->cxTreeList1->setCurrentItem(Node(f.form->cxTreeList1, id, type));
        QCOMPARE(f.Codes(), codes);
        QCOMPARE(f.form->FilterIDs(), filterIDs);
    }

    void levelOneNodesKeepTheRows()
    {
        MainWindowFixture f;
        TreeList* tree = f.form->cxTreeList1;
        // The node is first narrowed to category 5 (only 00004). The source group node 1111 has an
        // empty colType.
        tree->setCurrentItem(Node(tree, QStringLiteral("5"), QStringLiteral("01")));
        tree->setCurrentItem(Node(tree, QStringLiteral("1111"), QString()));
        // A level-one group node clears FilterIDs but keeps the rows of the previous node. This
        // holds for the category group too.
        QCOMPARE(f.Codes(), QStringList{"00004"});
        QCOMPARE(f.form->FilterIDs(), QString());
        tree->setCurrentItem(Node(tree, QStringLiteral("1"), QStringLiteral("01")));
        QCOMPARE(f.Codes(), QStringList{"00004"});
        tree->setCurrentItem(tree->topLevelItem(0));
        // Only the root reloads everything, with 1=1 in place of a node filter.
        QCOMPARE(f.form->qryAsset.SQL(), AssetJoinSelect + QStringLiteral("  where not IsClear and  1=1 "));
    }

    void search_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("exact code") << "00002" << "" << QStringList{"00002"};
        // The code is matched whole, so "0000", a prefix of every code, finds nothing. In the
        // name, "_" and "%" match only themselves and not as wildcards, and a quote matches
        // literally.
        QTest::newRow("code is not a prefix") << "0000" << "" << QStringList{};
        QTest::newRow("name substring") << "" << "电脑" << QStringList{"00002", "00003"};
        QTest::newRow("quote in the name") << "" << "O'Neil" << QStringList{"00005"};
        QTest::newRow("underscore is text") << "" << "_" << QStringList{};
        QTest::newRow("percent is text") << "" << "%" << QStringList{};
        // Trimming cuts blanks and control characters only, in the form as in the SQL quoting:
        // a full-width space is part of what was typed.
        QTest::newRow("full-width space kept") << QStringLiteral("\u300000002") << "" << QStringList{};
        QTest::newRow("tab and blanks cut") << "\t00002 " << "" << QStringList{"00002"};
        // Blanks trim to empty and add no filter, so all five rows show.
        QTest::newRow("blanks count as empty") << "  " << "   " << QStringList{"00001", "00002", "00003", "00004", "00005"};
        // 00006 is in the table but disposed, so no search lists it.
        QTest::newRow("disposed code") << "00006" << "" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QStringList, codes);
        MainWindowFixture f;
        f.form->edtzcCode->setText(code);
        f.form->edtzcName->setText(name);
        f.form->btnRefresh->click();
        QCOMPARE(f.Codes(), codes);
        // None of these inputs raises a prompt.
        QVERIFY(f.prompts.messages.isEmpty());
    }

    // The list is read as shown when a load gives more rows than the threshold, and loaded whole
    // when the next load gives fewer; the total and the rows are the same either way.
    void gridModeIsChosenAtEachLoad()
    {
        // The form keeps the threshold it found while being built. The variable is restored right
        // after construction so other tests do not inherit 2, yet the later loads here still use
        // 2.
        const QByteArray former = qgetenv("FIXEDASSET_GRIDMODE_THRESHOLD");
        qputenv("FIXEDASSET_GRIDMODE_THRESHOLD", "2");
        MainWindowFixture f;
        if (former.isNull())
            qunsetenv("FIXEDASSET_GRIDMODE_THRESHOLD");
        else
            qputenv("FIXEDASSET_GRIDMODE_THRESHOLD", former);
        // Five rows exceed the threshold of 2, so the list is read as shown.
        QVERIFY(f.form->qryAsset.GridMode());
        QCOMPARE(f.Codes().size(), 5);
        QCOMPARE(f.form->tvMain->FooterText(QStringLiteral("tvMainzcAmount")), QStringLiteral("合计：￥1,050.00"));
        f.form->edtzcName->setText(QStringLiteral("电脑"));
        f.form->btnRefreshClick();
        // Two rows do not exceed 2, so the list is loaded whole. The footer sums only the two
        // shown rows: 500.00.
        QVERIFY(!f.form->qryAsset.GridMode());
        QCOMPARE(f.Codes(), (QStringList{"00002", "00003"}));
        QCOMPARE(f.form->tvMain->FooterText(QStringLiteral("tvMainzcAmount")), QStringLiteral("合计：￥500.00"));
        f.form->edtzcName->clear();
        f.form->btnRefreshClick();
        QVERIFY(f.form->qryAsset.GridMode());
        // Back in grid mode after the reload, the current asset is the first record, ID 1.
        QCOMPARE(f.form->CurrentAssetID(), 1);
    }

    // The threshold in the environment: 0 reads every list that has a row as it is shown; a value
    // that is no threshold leaves the program's own.
    void theThresholdFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("threshold");
        QTest::addColumn<bool>("gridMode");
        // The search below gives one row. With 0 that row exceeds the threshold; with 1 it does
        // not. -1 and "none" are rejected, and the program's own threshold, which one row does not
        // exceed, applies.
        QTest::newRow("0") << QByteArray("0") << true;
        QTest::newRow("1") << QByteArray("1") << false;
        QTest::newRow("negative") << QByteArray("-1") << false;
        QTest::newRow("no number") << QByteArray("none") << false;
    }
    void theThresholdFromTheEnvironment()
    {
        QFETCH(QByteArray, threshold);
        QFETCH(bool, gridMode);
        const QByteArray former = qgetenv("FIXEDASSET_GRIDMODE_THRESHOLD");
        // The guard restores the variable even when a failing QCOMPARE returns early.
        const auto restore = qScopeGuard([&] {
            if (former.isNull())
                qunsetenv("FIXEDASSET_GRIDMODE_THRESHOLD");
            else
                qputenv("FIXEDASSET_GRIDMODE_THRESHOLD", former);
        });
        qputenv("FIXEDASSET_GRIDMODE_THRESHOLD", threshold);
        MainWindowFixture f;
        f.form->edtzcName->setText(QStringLiteral("轿车"));
        f.form->btnRefreshClick();
        QCOMPARE(f.Codes(), QStringList{"00004"});
        QCOMPARE(f.form->qryAsset.GridMode(), gridMode);
    }

    void searchTextWithBothEditsEmptyAndEnter()
    {
        MainWindowFixture f;
        f.form->cxTreeList1->setCurrentItem(Node(f.form->cxTreeList1, QStringLiteral("5"), QStringLiteral("01")));
        QTest::keyClick(f.form->edtzcName, Qt::Key_Return);
        // With both edits empty, each edit adds a 1=1 and the tree adds no condition, so all five
        // rows show.
        QCOMPARE(f.form->qryAsset.SQL(), AssetJoinSelect + QStringLiteral("  where not a.IsClear  and 1=1  and 1=1 "));
        QCOMPARE(f.Codes().size(), 5);
        QCOMPARE(f.form->FilterIDs(), QStringLiteral("5"));  // the search leaves the tree alone
    }

    void refreshKeepsTheCurrentFilter()
    {
        MainWindowFixture f;
        f.form->edtzcName->setText(QStringLiteral("电脑"));
        f.form->btnRefreshClick();
        // 00007's name contains the searched text and 00008's does not. The refresh reruns the
        // name search and gains only 00007.
        f.folder.Exec({MainWindowFixture::Asset("00007", "新电脑", 2, 1, 8, 39, 10, 0),
                       MainWindowFixture::Asset("00008", "新桌子", 2, 1, 8, 39, 10, 0)});
        GetMainFunction()->RefreshAssetList();
        QCOMPARE(f.Codes(), (QStringList{"00002", "00003", "00007"}));
        // After the reload the cursor is back on the first record.
        QCOMPARE(f.form->qryAsset.RecNo(), 1);
    }

    void cursorMovesAndCurrentID()
    {
        MainWindowFixture f;
        IMainFunction* main = GetMainFunction();
        QVERIFY(main == f.form.get());
        main->FirstAsset();
        const int first = main->CurrentAssetID();
        // At the first record PriorAsset stays put; at the last, NextAsset stays put.
        main->PriorAsset();
        QCOMPARE(main->CurrentAssetID(), first);
        main->LastAsset();
        const int last = main->CurrentAssetID();
        main->NextAsset();
        QCOMPARE(main->CurrentAssetID(), last);
        // The grid's focused row follows the query cursor.
        QCOMPARE(f.form->tvMain->FocusedRecordRow(), f.form->qryAsset.Cursor());
        main->PriorAsset();
        QVERIFY(main->CurrentAssetID() != last);

        f.form->edtzcCode->setText(QStringLiteral("none"));
        f.form->btnRefreshClick();
        QCOMPARE(main->CurrentAssetID(), 0);
        // The stale entry shows that GetSelectedAssetIDs replaces the list's contents. On an empty
        // list it leaves the list empty.
        QStringList ids{QStringLiteral("stale")};
        main->GetSelectedAssetIDs(ids);
        QVERIFY(ids.isEmpty());
        QCOMPARE(f.form->tvMain->FooterText(QStringLiteral("tvMainzcCode")), QStringLiteral("共计0条记录"));
    }

    void selectedIDsInRecordOrder()
    {
        MainWindowFixture f;
        DataGrid* grid = f.form->tvMain;
        // Sorting the grid descending changes the display only. The selected IDs still come in the
        // query's record order.
        grid->SortBy(QStringLiteral("tvMainzcCode"), Qt::DescendingOrder);
        grid->SelectAll();
        QStringList ids;
        f.form->GetSelectedAssetIDs(ids);
        QStringList recordOrder;
        // Column 0 of the query holds the asset ID, which is looked up by ID further down.
        for (int row = 0; row < f.form->qryAsset.RecordCount(); ++row) recordOrder << f.form->qryAsset.Text(row, 0);
        QCOMPARE(ids, recordOrder);

        // The value filter hides all but one row, and SelectAll then selects only that shown row.
        grid->SetValueFilter(QStringLiteral("tvMainzcName"), QStringLiteral("轿车"));
        grid->SelectAll();
        f.form->GetSelectedAssetIDs(ids);
        QCOMPARE(ids.size(), 1);
        QCOMPARE(f.folder.Scalar(QStringLiteral("select zcCode from Asset where ID=") + ids[0]), QStringLiteral("00004"));
    }

    void negativeSumFooter()
    {
        MainWindowFixture f;
        // 00004 goes from 400.00 to -1234.50. The other rows sum to 650.00, so the total is
        // -584.50.
        f.folder.Exec(QStringLiteral("update Asset set zcAmount=-1234.5 where zcCode='00004'"));
        f.form->RefreshAssetList();
        QCOMPARE(f.form->tvMain->FooterText(QStringLiteral("tvMainzcAmount")), QStringLiteral("￥-584.50"));  // the negative section stands alone
    }

    void rebuildTreeFocusesNothingAndKeepsTheList()
    {
        MainWindowFixture f;
        f.form->cxTreeList1->setCurrentItem(Node(f.form->cxTreeList1, QStringLiteral("5"), QStringLiteral("01")));
        f.folder.Exec(QStringLiteral("insert into AssetType(ID,PID,Caption) values(6,5,'货车')"));
        // RebuildTree adds the new category 6 under 5 without reloading, so the list still holds
        // only 00004.
        GetMainFunction()->RebuildTree();
        QVERIFY(Node(f.form->cxTreeList1, QStringLiteral("6"), QStringLiteral("01")));
        QCOMPARE(f.Codes(), QStringList{"00004"});
        // Coming back to the tree does not pick a node of its own and reload the list.
        f.form->cxTreeList1->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.form->cxTreeList1->NodeText(f.form->cxTreeList1->currentItem(), QStringLiteral("colID")), QStringLiteral("5"));
        QCOMPARE(f.Codes(), QStringList{"00004"});
    }

    void fieldComboListsTheOfferedFieldsInOrder()
    {
        MainWindowFixture f;
        ImageComboBox combo;
        // There are 23 entries: an empty first entry with a null value, then one per offered
        // field. The text is the field's label, or its name when it has none, and the value is its
        // field type.
        QVERIFY(f.form->FillFieldCombo(&combo));
        QCOMPARE(combo.ItemCount(), 23);
        QVERIFY(combo.ItemValue(0).isNull());
        QCOMPARE(combo.ItemText(1), QStringLiteral("zcBarCode"));  // no label: the field's name
        QCOMPARE(combo.ItemText(2), QStringLiteral("资产名称"));
        QCOMPARE(combo.ItemText(7), QStringLiteral("原值"));
        QCOMPARE(combo.ItemValue(7).toString(), QStringLiteral("ftBCD"));
        QCOMPARE(combo.ItemText(22), QStringLiteral("已折旧"));
    }

    void treeIgnoresACategoryThatIsItsOwnParent()
    {
        MainWindowFixture f;
        // The row with ID 0 and PID 0 is its own parent.
        f.folder.Exec(QStringLiteral("insert into AssetType(ID,PID,Caption) values(0,0,'自环')"));
        f.form->RebuildTree();
        // Each category is placed once, where it is first reached (the loop row 0 comes first and
        // takes the real category root under it); the building ends and the groups follow.
        QCOMPARE(LayoutDump::Tree(f.form->cxTreeList1).mid(0, 9), (QStringList{
            "全部资产 0000 (28)",
            ". 资产分类 0 01 (95)",
            ". . 资产分类 1 01 (28)",
            ". . . 办公设备 2 01 (95)",
            ". . . . 电脑 3 01 (28)",
            ". . . . . 笔记本 4 01 (95)",
            ". . . 车辆 5 01 (95)",
            ". 资产来源 1111 (95)",
            ". . 购入 1 02 (28)",
        }));
    }

    // Forms reach the main window only while it lives: none before it, none after it.
    void mainFunctionLivesWithTheMainWindow()
    {
        QVERIFY(GetMainFunction() == nullptr);
        {
            MainWindowFixture f;
            QVERIFY(GetMainFunction() == f.form.get());
            // Destroying the form while the fixture still lives clears the main function at once.
            f.form.reset();
            QVERIFY(GetMainFunction() == nullptr);
        }
        QVERIFY(GetMainFunction() == nullptr);
    }

    void showAgainRerunsTheShowWork()
    {
        MainWindowFixture f;
        f.form->edtzcCode->setText(QStringLiteral("00004"));
        f.form->btnRefreshClick();
        // Showing again resets the tree to the root and lists all five rows, even though the
        // search had narrowed the list to 00004.
        f.form->hide();
        f.form->show();
        QCOMPARE(f.Codes().size(), 5);
        QCOMPARE(f.form->cxTreeList1->currentItem(), f.form->cxTreeList1->topLevelItem(0));
    }

    // A sorted list stays sorted through a save and a node focus: Han by pinyin, Latin after.
    void aSortedListStaysSortedThroughReloads()
    {
        MainWindowFixture f;
        // Maps each displayed row through the model back to its record row, so names come in
        // display order.
        const auto shownNames = [&f] {
            QStringList names;
            const int field = f.form->qryAsset.FindField(QStringLiteral("zcName"));
            for (int row = 0; row < f.form->tvMain->RowCount(); ++row)
                names << f.form->qryAsset.Text(f.form->tvMain->Model()->RecordRow(row), field);
            return names;
        };
        f.form->tvMain->SortBy(QStringLiteral("tvMainzcName"), Qt::DescendingOrder);
        QCOMPARE(shownNames(), (QStringList{"O'Neil 显示器", "台式电脑", "轿车", "笔记本电脑", "办公桌"}));
        // The new name sorts last in descending pinyin order. The reload keeps the sort rather
        // than falling back to record order.
        f.folder.Exec(QStringLiteral("update Asset set zcName='阿车' where zcCode='00004'"));
        GetMainFunction()->RefreshAssetList();
        QCOMPARE(shownNames(), (QStringList{"O'Neil 显示器", "台式电脑", "笔记本电脑", "办公桌", "阿车"}));
        // Category 3 narrows the list to three rows, still in the same order.
        f.form->cxTreeList1->setCurrentItem(Node(f.form->cxTreeList1, QStringLiteral("3"), QStringLiteral("01")));
        QCOMPARE(shownNames(), (QStringList{"O'Neil 显示器", "台式电脑", "笔记本电脑"}));
    }

    // Every reload of the list, by the form or by the grid, shows the hour-glass while it reads,
    // filters and sorts; it is gone afterwards.
    void listReloadsShowTheHourGlass_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("node focus") << "node";
        QTest::newRow("search") << "search";
        QTest::newRow("refresh after a save") << "refresh";
        QTest::newRow("value filter cleared") << "filter";
        QTest::newRow("sorted") << "sort";
    }
    void listReloadsShowTheHourGlass()
    {
        QFETCH(QString, action);
        MainWindowFixture f;
        // The filter is set first so the "filter" case has one to clear.
        f.form->tvMain->SetValueFilter(QStringLiteral("tvMainzcName"), QStringLiteral("轿车"));
        QStringList seen;
        // At each reload signal, records whether the application's override cursor is the wait
        // cursor.
        const auto probe = [&seen] {
            const QCursor* cursor = QApplication::overrideCursor();
            seen << (cursor && cursor->shape() == Qt::WaitCursor ? QStringLiteral("wait") : QStringLiteral("no hour-glass"));
        };
        const auto reopened = connect(&f.form->qryAsset, &Query::Reopened, this, probe);
        const auto rebuilt = connect(f.form->tvMain->Model(), &QueryModel::RowsRebuilt, this, probe);
        if (action == u"node")
            f.form->cxTreeList1->setCurrentItem(Node(f.form->cxTreeList1, QStringLiteral("2"), QStringLiteral("01")));
        else if (action == u"search")
            f.form->btnRefreshClick();
        else if (action == u"refresh")
            GetMainFunction()->RefreshAssetList();
        else if (action == u"filter")
            f.form->tvMain->ClearFilters();
        else
            f.form->tvMain->SortBy(QStringLiteral("tvMainzcName"));
        // Disconnected before the checks so signals from the fixture's teardown are not recorded.
        disconnect(reopened);
        disconnect(rebuilt);
        // At least one reload fired, every one of them saw the wait cursor, and none remains
        // afterwards.
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen, QStringList(seen.size(), QStringLiteral("wait")));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot. The moc include
// supplies the meta-object for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
