// The depreciation form as laid out: its two bars and its grid, compared with a table.
#include "LayoutDump.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "depreciation/uCacleJTZJ.h"
#include "depreciation/uzcGetOld.h"
#include "platform/widgets/DataGrid.h"
#include "ui_uzcGetOld.h"
#include <QHBoxLayout>
#include <QTest>
#include <QToolBar>

// Qt Test case that opens the depreciation form inside a scratch app folder with scripted prompts,
// then compares its layout against expected tables. One slot dumps the first bar's actions and the
// second bar's widgets in order. The other walks the grid's columns by index and checks each
// column's name, field, caption, visibility, chooser flag and footer summary against a table kept
// in the same order. The get-old options are created once before all slots and freed after them.
class TestZcGetOldLayout : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first slot, so the options exist for every form built in
    // this class.
    void initTestCase() { CreateGetOldOptions(); }
    // Runs once after the last slot, pairing with the creation above.
    void cleanupTestCase() { FreeGetOldOptions(); }

    void bars()
    {
        // Declared before the form, so by reverse destruction order the folder and prompts outlive
        // it.
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TzcGetOld form;
        // Every check runs after FormShow, so the state it sets (such as YiZheJiu being hidden) is
        // what gets compared.
        form.FormShow();
        QCOMPARE(form.windowTitle(), QStringLiteral("计提折旧"));
        QStringList first;
        // Each entry joins the bar widget's object name for an action with LayoutDump::Item of
        // that action, so order and both names are checked together.
        for (QAction* a : form.Form()->dxBarManager1Bar1->actions())
            first << form.Form()->dxBarManager1Bar1->widgetForAction(a)->objectName() + u' ' + LayoutDump::Item(a);
        QCOMPARE(first, (QStringList{"dxbbSearch actSearch 计提折旧 (70)", "dxbbPrint actPrint 打印 (43)",
                                     "dxbbExport actExport 导出 (14)", "dxbbClose actClose 关闭 (47)"}));
        QStringList second;
        QLayout* bar = form.Form()->dxBarManager1Bar2->layout();
        // Only items that hold a widget are dumped, so spacers or nested layouts add no entry and
        // the list follows layout order.
        for (int i = 0; i < bar->count(); ++i)
            if (QWidget* w = bar->itemAt(i)->widget()) second << LayoutDump::Widget(w);
        QCOMPARE(second, (QStringList{"lblDate 计提月份", "dxbbDate", "lblzcType 资产类别", "dxbbzcType", "lblDep 使用部门",
                                      "dxbbDep", "lblzcCode 资产编号", "dxbbzcCode"}));
    }

    void gridColumns()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TzcGetOld form;
        form.FormShow();
        // One expected row per grid column, in the grid's index order.
        struct Column {
            const char* field;
            const char* caption;  // empty: the field's name
            bool shown;
            bool inChooser;
            SummaryKind footer;
        };
        const SummaryKind none = SummaryKind::None, sum = SummaryKind::Sum;
        const Column expected[] = {
            {"TypeName", "资产类别", true, true, SummaryKind::Count},
            {"zcCode", "资产编码", true, true, none},
            {"zcName", "资产名称", true, true, none},
            {"zcGuiGe", "规格", true, true, none},
            {"OldTypeName", "折旧方法", true, true, none},
            {"zcInZDate", "入账日期", true, true, none},
            {"zcUseYear", "使用年限", true, true, none},
            {"zcAmount", "原值", true, true, sum},
            {"zcCanValue", "残值", true, true, sum},
            {"ThisMonthMoney", "本月折旧", true, true, sum},
            {"YiZheJiu", "入账前已折旧", false, false, none},  // hidden each time the form is shown
            {"LeiJiMoney", "累计折旧", true, true, sum},
            {"JingValue", "净值", true, true, sum},
            {"CurrMonth", "月份", true, true, none},
            {"CurrYear", "年份", true, true, none},
            {"zcNetsalvage", "净残率", false, true, none},
            {"zcQuantity", "数量", false, true, none},
            {"zcPrice", "单价", false, true, none},
            {"DepName", "使用部门", false, true, none},
            {"ID", "", false, false, none},
            {"zcID", "", false, false, none},
            {"zcBornFactory", "", false, false, none},
            {"zcOutFactoryDate", "", false, false, none},
            {"zcOldTypeID", "", false, false, none},
            {"zcUseDepID", "", false, false, none},
            {"zcUsePersonID", "", false, false, none},
            {"zcTypeID", "", false, false, none},
            {"zcSourceID", "", false, false, none},
            {"zcUseInfoID", "", false, false, none},
            {"zcSaveAddress", "", false, false, none},
            {"zcJLUnitID", "", false, false, none},
            {"zcMemo", "", false, false, none},
            {"Maker", "", false, false, none},
            {"MakeTime", "", false, false, none},
            {"IsClear", "", false, false, none},
        };
        DataGrid* grid = form.tvMain;
        QVERIFY(!grid->ColumnFiltering());
        // QCOMPARE returns on failure, so a count mismatch ends the slot before expected[i] can
        // run past the table.
        QCOMPARE(grid->ColumnCount(), int(std::size(expected)));
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            const Column& e = expected[i];
            const QString name = grid->ColumnName(i);
            // Column names are the grid name prefixed to the field, e.g. tvMainzcCode for zcCode.
            QCOMPARE(name, QStringLiteral("tvMain") + QLatin1String(e.field));
            const GridColumn& c = grid->Column(name);
            QCOMPARE(c.fieldName, QLatin1String(e.field));
            // Rows with an empty caption skip this check entirely.
            if (*e.caption) QCOMPARE(grid->ColumnCaption(name), QString::fromUtf8(e.caption));
            QCOMPARE(c.visible, e.shown);
            QCOMPARE(c.inChooser, e.inChooser);
            // Both sides are cast to int so the summary kinds compare as plain values.
            QCOMPARE(int(c.summary), int(e.footer));
        }
    }
};

// Expands to a main that creates the application object and runs each private slot above in order.
QTEST_MAIN(TestZcGetOldLayout)
#include "tst_zcgetold_layout.moc"
