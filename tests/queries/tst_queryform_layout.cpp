// The query form as laid out: its bar, the filter panel above the result grid.
#include "LayoutDump.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridRow.h"
#include "queries/stStatView.h"
#include "ui_stStatView.h"
#include <QSplitter>
#include <QTest>
#include <QToolBar>

class TestQueryFormLayout : public QObject {
    Q_OBJECT
private slots:
    void barAndPanels()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TfrmSearchEmbForm form;
        QToolBar* bar = form.Form()->barQuery;
        QCOMPARE(bar->windowTitle(), QStringLiteral("查询"));
        QVERIFY(!bar->isMovable());
        QStringList items;
        for (QAction* a : bar->actions()) items << LayoutDump::Item(a);
        QCOMPARE(items, (QStringList{"btnQuery 查询 (70)", "—", "dxBarButton1 统计图 (35) [hidden]", "btnImport 导出 (14)", "—",
                                     "btnClear 清除 (13)"}));
        // From the top: the bar, then the filter panel over the result grid, parted by a splitter.
        QLayout* main = form.layout();
        QCOMPARE(main->itemAt(0)->widget(), bar);
        auto* splitter = qobject_cast<QSplitter*>(main->itemAt(1)->widget());
        QVERIFY(splitter);
        QCOMPARE(splitter->orientation(), Qt::Vertical);
        QCOMPARE(splitter->widget(0), form.pnlWhere);
        QVERIFY(form.pnlWhere->isAncestorOf(form.vgWhere));
        QCOMPARE(splitter->widget(1), form.grdData);
    }
};

QTEST_MAIN(TestQueryFormLayout)
#include "tst_queryform_layout.moc"
