// The main window as laid out: menus, toolbar, pop-ups, grid columns, tree and search strip,
// each compared with a table of what the window must show.
#include "LayoutDump.h"
#include "MainWindowFixture.h"
#include "platform/ui/ImageLists.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/TreeList.h"
#include "register/uMainMenus.h"
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Walks only the top-level entries of the menu bar and matches each submenu by object name, not
// caption. Plain actions with no menu are skipped. Returns nullptr when no submenu has the name,
// so callers must check it before dumping.
QMenu* MainMenu(MainWindowFixture& f, const QString& name)
{
    for (QAction* a : f.form->menuBar()->actions())
        if (a->menu() && a->menu()->objectName() == name) return a->menu();
    return nullptr;
}

// Expected dump of the asset-management submenu, one string per entry in menu order. popUpMenus
// reuses it, so the context pop-up must begin with exactly these entries. Strings are compared
// whole, so a changed name, caption, order or dump format fails both tests.
const QStringList AssetItems = {
    "dxbbZheJiuMng 计提折旧 (81)", "—",
    "dxbbNewZC 增加资产 (74)", "dxbbCopyZC 复制资产增加", "—",
    "dxbbModifyZC 修改资产 (36)", "dxbbPLModify 批量修改资产", "—",
    "dxbbDeleteZC 删除资产 (10)", "dxbbPLDelete 批量删除资产(可多选)", "—",
    "dxbbZCClear 资产清理", "—",
    "dxbbJieCHu 借出 (64)", "dxbbGuiHuan 归还 (67)", "—",
    "dxbbDiaoBo 转移", "dxbbWeiXiu 维修", "—",
    "dxbbImportExcel 导入资产 (67) [hidden]", "dxbbExport 导出资产 (64)",
};

// Expected dump of the report submenu, used only by subMenus. popUpMenus spells out
// dxBarPopupMenu2 separately because that pop-up has no "—" between the detailed-list item and the
// by-department item.
const QStringList ReportItems = {
    "btnReportBiaoQian 打印固定资产标签报表 (94)", "—",
    "btnReportAssetList 固定资产基本信息", "btnReportAssetDetailInfo 固定资产详细信息", "—",
    "btnReportByDep 固定资产统计（按部门分组） (85)", "btnReportByClass 固定资产统计（按分类）", "—",
    "btnReportDesgin 报表设计管理 (90)",
};

}  // namespace

// Each slot builds its own MainWindowFixture, so no test sees window state left by another. The
// order in which QTest runs them does not matter.
class TestMainWindowLayout : public QObject {
    Q_OBJECT
private slots:
    // Checks only the top-level entries and their order. subMenus checks their contents row by
    // row.
    void mainMenu()
    {
        MainWindowFixture f;
        QStringList menus;
        for (QAction* a : f.form->menuBar()->actions()) menus << LayoutDump::Item(a);
        QCOMPARE(menus, (QStringList{"▸dxbbSubSysSet 系统设置", "▸dxbbSubZC 资产管理", "▸dxbbSubSearch 查询管理",
                                     "▸dxbbSubReportPrint 报表管理", "▸dxBarSubItem2 常用工具", "▸dxbbSubHelp 关于"}));
    }

    // One row per top-level menu: the row tag is the caption, which makes failure output readable,
    // and the "menu" column is the object name MainMenu looks up.
    void subMenus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("系统设置") << "dxbbSubSysSet"
                              << QStringList{"dxbbCompany 单位信息", "—",
                                             "dxBarButton1 操作员管理 (72)", "dxBarButton3 修改密码 (93)", "—",
                                             "dxbbBakDb 数据库备份 (50)", "dxBarButton2 数据库恢复 (16)", "—",
                                             "dxbbDicData 数据字典维护", "dxbbZCType 资产分类", "dxbbDepAndPerson 部门管理",
                                             "dxbbEmpolyee 部门员工管理", "—",
                                             "dxBarButton4 系统初始化", "—",
                                             "dxbbLockSys 锁定系统", "dxBarButton5 退出系统 (91)"};
        // Shares the list with popUpMenus, so both fail together if an asset command is added or
        // moved.
        QTest::newRow("资产管理") << "dxbbSubZC" << AssetItems;
        QTest::newRow("查询管理") << "dxbbSubSearch" << QStringList{"btnSearchMng 查询模块 (70)"};
        QTest::newRow("报表管理") << "dxbbSubReportPrint" << ReportItems;
        QTest::newRow("常用工具") << "dxBarSubItem2"
                              << QStringList{"dxbbCacle 计算器", "dxbbNotePad 记事本 (92)", "dxbbYear 万年历"};
        QTest::newRow("关于") << "dxbbSubHelp"
                            << QStringList{"dxbbOnLineAsk 在线咨询", "—", "dxbbAccessWeb 官方网站", "dxbbAbout 关于"};
    }
    void subMenus()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        MainWindowFixture f;
        // Looked up by object name, so a caption change shows up as a content mismatch rather than
        // a missing menu.
        QMenu* m = MainMenu(f, menu);
        // QVERIFY returns from the slot on failure, so LayoutDump::Menu is never handed a null
        // pointer.
        QVERIFY(m);
        QCOMPARE(LayoutDump::Menu(m), items);
    }

    void popUpMenus()
    {
        MainWindowFixture f;
        // The asset pop-up is the full asset list followed by a separator, the report submenu,
        // another separator and the search submenu, built by list concatenation.
        QCOMPARE(LayoutDump::Menu(f.form->Menus->dxBarPopupMenu1),
                 (AssetItems + QStringList{"—", "▸dxbbSubReportPrint 报表管理", "—", "▸dxbbSubSearch 查询管理"}));
        // Differs from ReportItems by one separator, between 固定资产详细信息 and 固定资产统计（按部门分组）.
        QCOMPARE(LayoutDump::Menu(f.form->Menus->dxBarPopupMenu2),
                 (QStringList{"btnReportBiaoQian 打印固定资产标签报表 (94)", "—",
                              "btnReportAssetList 固定资产基本信息", "btnReportAssetDetailInfo 固定资产详细信息",
                              "btnReportByDep 固定资产统计（按部门分组） (85)", "btnReportByClass 固定资产统计（按分类）", "—",
                              "btnReportDesgin 报表设计管理 (90)"}));
    }

    void toolbar()
    {
        MainWindowFixture f;
        // The toolbar is reached through the Menus object, not through the main window's toolbars.
        QToolBar* bar = f.form->Menus->dxBarManager1Bar2;
        QCOMPARE(bar->windowTitle(), QStringLiteral("工具栏"));
        // The bar is fixed in place: it can neither be dragged along the window edge nor torn off.
        QVERIFY(!bar->isMovable() && !bar->isFloatable());
        QStringList buttons;
        for (QAction* a : bar->actions()) buttons << LayoutDump::Item(a);
        QCOMPARE(buttons, (QStringList{"dxBarLargeButton1 资产分类 (16)", "—",
                                       "dxBarLargeButton2 新增资产 (23)", "dxBarLargeButton3 修改资产 (76)",
                                       "dxBarLargeButton4 删除 (84)", "—",
                                       "dxBarLargeButton5 计提折旧 (5)", "dxBarLargeButton6 清理资产 (21)",
                                       "dxBarLargeButton7 借出 (18)", "dxBarLargeButton8 归还 (51)",
                                       "dxBarLargeButton9 报表统计 (70)", "—",
                                       "btnOnLineAsk 在线咨询 (6)", "—",
                                       "dxBarLargeButton10 退出系统 (22)"}));
        // Checked before the next lines dereference it, so a missing button fails instead of
        // crashing.
        QVERIFY(f.form->Menus->dxBarLargeButton9);
        // The report button's default action carries the report pop-up as its menu. With
        // MenuButtonPopup, clicking the button triggers that action and the arrow opens the
        // pop-up.
        QCOMPARE(f.form->Menus->dxBarLargeButton9->defaultAction()->menu(), f.form->Menus->dxBarPopupMenu2);
        QCOMPARE(f.form->Menus->dxBarLargeButton9->popupMode(), QToolButton::MenuButtonPopup);
    }

    // Each row ties an action, found by object name anywhere under the form, to its caption, image
    // index, category and the menu item that must resolve to it. Three rows expect IndexOf to
    // return -1.
    void actionListOfTheWindow()
    {
        MainWindowFixture f;
        struct Row {
            const char* action;
            const char* caption;
            int image;
            const char* item;  // the menu item on the action
        };
        const Row rows[] = {
            {"actCaoZuoYuan", "操作员管理", 72, "dxBarButton1"}, {"actModifyPassword", "修改密码", 93, "dxBarButton3"},
            {"actCloseSys", "退出系统", -1, "dxBarButton5"},    {"actSysInit", "系统初始化", -1, "dxBarButton4"},
            {"actLockSys", "锁定系统", -1, "dxbbLockSys"},
        };
        // The action list is checked only for its name. The actions themselves are found by a
        // recursive findChild on the form, so it does not matter which object parents them.
        QCOMPARE(f.form->ActionList1->objectName(), QStringLiteral("ActionList1"));
        for (const Row& row : rows) {
            auto* action = f.form->findChild<QAction*>(QLatin1String(row.action));
            // The row's action name is the failure message, so the failing row can be told apart.
            QVERIFY2(action, row.action);
            QCOMPARE(action->text(), QString::fromUtf8(row.caption));
            QCOMPARE(ImageLists::IndexOf(action), row.image);
            // Every row expects the same category, stored as a dynamic property on the action.
            QCOMPARE(action->property("category").toString(), QStringLiteral("系统设置"));
            // Command resolves a menu item's object name to the QAction it triggers. The check
            // requires the menu item and the action list to share one action object.
            QCOMPARE(f.form->Menus->Command(QLatin1String(row.item)), action);
        }
        // The toolbar's exit button resolves to the same action as dxBarButton5 in the table, so
        // both controls close the system through actCloseSys.
        QCOMPARE(f.form->Menus->Command(QStringLiteral("dxBarLargeButton10")), f.form->actCloseSys);
    }

    // Collects every object name under the form that occurs more than once. Empty names and names
    // starting with "qt_" are skipped.
    void objectNamesAreUnique()
    {
        MainWindowFixture f;
        QStringList names, repeated;
        for (const QObject* o : f.form->findChildren<QObject*>()) {
            const QString name = o->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
            // Each repeat after the first is added again, so three objects named X yield "X", "X".
            // A failure therefore shows both which names clash and how often.
            if (names.contains(name)) repeated << name;
            names << name;
        }
        // Compared with an empty list rather than checked with QVERIFY, so the failure output
        // prints the repeated names.
        QCOMPARE(repeated, QStringList{});
    }

    // The table is in the grid's column order. Row i is checked against column i by name, field,
    // caption, visibility, filterability and footer summary.
    void gridColumns()
    {
        MainWindowFixture f;
        struct Column {
            const char* name;
            const char* field;
            const char* label;
            bool shown;
            bool filterable;
            SummaryKind footer;
        };
        const SummaryKind none = SummaryKind::None;
        // Only two columns carry a footer: a count on zcCode and a sum on zcAmount. Hidden columns
        // split into two groups: tvMainMaker, tvMainMakeTime and tvMainzcYiZheJiu stay filterable,
        // while tvMainID and the key columns such as tvMainzcTypeID are neither shown nor
        // filterable.
        const Column expected[] = {
            {"tvMainID", "ID", "ID", false, false, none},
            {"tvMainzcCode", "zcCode", "资产编号", true, true, SummaryKind::Count},
            {"tvMainzcName", "zcName", "资产名称", true, true, none},
            {"tvMainzcGuiGe", "zcGuiGe", "规格型号", true, true, none},
            {"tvMainzcBornFactory", "zcBornFactory", "生产厂家", true, true, none},
            {"tvMainzcTypeName", "zcTypeName", "资产类别", true, true, none},
            {"tvMainDepName", "DepName", "使用部门", true, true, none},
            {"tvMainOleTypeName", "OleTypeName", "折旧方法", true, true, none},
            {"tvMainUnitName", "UnitName", "计量单位", true, true, none},
            {"tvMainzcQuantity", "zcQuantity", "数量", true, true, none},
            {"tvMainzcPrice", "zcPrice", "单价", true, true, none},
            {"tvMainzcAmount", "zcAmount", "原值", true, true, SummaryKind::Sum},
            {"tvMainzcYiZheJiu", "zcYiZheJiu", "已折旧", false, true, none},
            {"tvMainzcNetsalvage", "zcNetsalvage", "净残值率", true, true, none},
            {"tvMainzcCanValue", "zcCanValue", "残值", true, true, none},
            {"tvMainzcUseYear", "zcUseYear", "使用年限", true, true, none},
            {"tvMainzcOutFactoryDate", "zcOutFactoryDate", "出厂日期", true, true, none},
            {"tvMainzcInZDate", "zcInZDate", "入账日期", true, true, none},
            {"tvMainzcOldTypeID", "zcOldTypeID", "折旧方法", false, false, none},
            {"tvMainzcUseDepID", "zcUseDepID", "使用部门", false, false, none},
            {"tvMainzcUsePersonID", "zcUsePersonID", "保管人员", false, false, none},
            {"tvMainzcTypeID", "zcTypeID", "资产类别", false, false, none},
            {"tvMainzcSourceID", "zcSourceID", "资产来源", false, false, none},
            {"tvMainzcUseInfoID", "zcUseInfoID", "使用情况", false, false, none},
            {"tvMainzcSaveAddress", "zcSaveAddress", "保管地址", true, true, none},
            {"tvMainzcJLUnitID", "zcJLUnitID", "计量单位", false, false, none},
            {"tvMainEmpName", "EmpName", "保管人员", true, true, none},
            {"tvMainSourceName", "SourceName", "资产来源", true, true, none},
            {"tvMainUserInfoName", "UserInfoName", "使用情况", true, true, none},
            {"tvMainMaker", "Maker", "操作人", false, true, none},
            {"tvMainMakeTime", "MakeTime", "操作时间", false, true, none},
            {"tvMainzcMemo", "zcMemo", "备注", true, true, none},
        };
        DataGrid* grid = f.form->tvMain;
        // The count is compared first, so the loop below cannot index past the end of expected.
        QCOMPARE(grid->ColumnCount(), int(std::size(expected)));
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            const Column& e = expected[i];
            const QString name = grid->ColumnName(i);
            QCOMPARE(name, QLatin1String(e.name));
            // Looked up by the name read at position i, so the properties checked belong to the
            // column at that position.
            const GridColumn& c = grid->Column(name);
            QCOMPARE(c.fieldName, QLatin1String(e.field));
            // The caption comes from ColumnCaption, not from a field of GridColumn.
            QCOMPARE(grid->ColumnCaption(name), QString::fromUtf8(e.label));
            QCOMPARE(c.visible, e.shown);
            QCOMPARE(c.filterable, e.filterable);
            // Both sides are cast to int, so QCOMPARE compares and prints plain numbers for the
            // enum.
            QCOMPARE(int(c.summary), int(e.footer));
        }
        // Beyond being hidden, tvMainzcYiZheJiu is kept out of the column chooser. No other column
        // is checked for this.
        QVERIFY(!grid->Column(QStringLiteral("tvMainzcYiZheJiu")).inChooser);
    }

    void treeColumnsAndImages()
    {
        MainWindowFixture f;
        TreeList* tree = f.form->cxTreeList1;
        QCOMPARE(tree->columnCount(), 3);
        // Each row holds the column name, the header text and a third string. A non-empty third
        // string means the column is visible, so only colCaption is shown.
        const char* const columns[][3] = {{"colCaption", "资产分类导航", "shown"}, {"colID", "所有资产", ""}, {"colType", "", ""}};
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(tree->ColumnName(c), QLatin1String(columns[c][0]));
            QCOMPARE(tree->headerItem()->text(c), QString::fromUtf8(columns[c][1]));
            // *columns[c][2] != 0 tests whether the third string is empty. "shown" gives true, ""
            // gives false, and this is compared with the column's actual visibility.
            QCOMPARE(!tree->isColumnHidden(c), *columns[c][2] != 0);
        }
        // The whole tree is compared as one ordered list, so adding, removing, renaming or moving
        // any node, or changing its image, fails here.
        QCOMPARE(LayoutDump::Tree(tree), (QStringList{
            "全部资产 0000 (28)",
            ". 资产分类 1 01 (95)",
            ". . 办公设备 2 01 (28)",
            ". . . 电脑 3 01 (95)",
            ". . . . 笔记本 4 01 (28)",
            ". . 车辆 5 01 (28)",
            ". 资产来源 1111 (95)",
            ". . 购入 1 02 (28)", ". . 自建 2 02 (28)", ". . 调入 3 02 (28)", ". . 接受捐赠 4 02 (28)",
            ". . 投资者投入 5 02 (28)", ". . 融资租入 6 02 (28)", ". . 盘盈 7 02 (28)",
            ". 使用情况 2222 (95)",
            ". . 在用 8 03 (28)", ". . 未使用 9 03 (28)", ". . 闲置 10 03 (28)", ". . 封存 11 03 (28)",
            ". . 出租 12 03 (28)", ". . 维修中 13 03 (28)",
            ". 折旧方式 4444 (95)",
            ". . 平均年限法 39 05 (28)",
            ". . 年数总和法 40 05 (28)",
            ". . 双倍余额递减法 41 05 (28)",
        }));
    }

    void searchStripAndStatusBar()
    {
        MainWindowFixture f;
        // The strip is found by object name anywhere under the form. QVERIFY stops the test before
        // a null strip is used.
        QWidget* strip = f.form->findChild<QWidget*>(QStringLiteral("pnlTop"));
        QVERIFY(strip);
        QCOMPARE(strip->height(), 36);
        QStringList order;
        // Walks the strip's layout items in layout order and dumps the widget of each one.
        for (int i = 0; i < strip->layout()->count(); ++i) order << LayoutDump::Widget(strip->layout()->itemAt(i)->widget());
        QCOMPARE(order, (QStringList{"[mhScrollText1]", "Label1 资产编号", "edtzcCode", "Label2 资产名称", "edtzcName",
                                     "btnRefresh 查找"}));
        QVERIFY(f.form->btnRefresh->autoRaise());
        // Any image index counts, as long as the refresh button has one.
        QVERIFY(ImageLists::IndexOf(f.form->btnRefresh) >= 0);

        // The first two status panels have fixed widths. Panel 1's text must start with the
        // "北京时间：" prefix, and panel 2 only needs some text.
        QCOMPARE(f.form->StatusPanel[0]->width(), 200);
        QCOMPARE(f.form->StatusPanel[1]->width(), 300);
        QVERIFY(f.form->StatusPanel[1]->text().startsWith(QStringLiteral("北京时间：")));
        QVERIFY(!f.form->StatusPanel[2]->text().isEmpty());
    }
};

QTEST_MAIN(TestMainWindowLayout)
#include "tst_mainwindow_layout.moc"
