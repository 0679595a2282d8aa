// The main window used as a clerk uses it: keys, mouse, menus, toolbar, clock and lock. The
// dialogs of the other parts are registered as recording show functions, so each command is seen
// to open the right dialog with the right asset.
#include "MainWindowFixture.h"
#include "ModalHelper.h"
#include "platform/ui/Formats.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/TreeList.h"
#include "register/uMainMenus.h"
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

// Object names of the menu items whose dialogs the tests replace. Recorder registers a recording
// function under each one.
const char* const DialogItems[] = {
    "dxbbNewZC",     "dxbbModifyZC", "dxbbCopyZC",    "dxbbPLModify", "dxbbZheJiuMng",   "dxbbDiaoBo",     "dxbbZCClear",
    "dxbbWeiXiu",    "dxbbJieCHu",   "dxbbGuiHuan",   "dxBarButton1", "dxBarButton3",    "dxbbBakDb",      "dxBarButton2",
    "dxBarButton4",  "dxbbAbout",    "dxbbOnLineAsk", "btnReportDesgin", "btnSearchMng",
};

// Each dialog the form opens appends its item name and the asset ID it was given.
struct Recorder {
    QStringList calls;  // "item id"

    void RegisterAll(TMainForm& form)
    {
        for (const char* item : DialogItems) {
            const QString name = QLatin1String(item);
            // The function captures this, so the Recorder must stay alive as long as the form may
            // call it.
            form.RegisterDialog(name, [this, name](int id) { calls << name + u' ' + QString::number(id); });
        }
    }
};

int IdOf(MainWindowFixture& f, const QString& code)
{
    // Tests compare against the asset's database ID rather than a fixed number.
    return f.folder.Scalar(QStringLiteral("select ID from Asset where zcCode='%1'").arg(code)).toInt();
}


// The action a clerk reaches by the captions: "资产管理/修改资产" in the main menu, "工具栏/借出"
// on the toolbar, "右键/转移" in the list's pop-up menu.
QAction* Reach(MainWindowFixture& f, const QString& path)
{
    // The first step chooses the toolbar, the pop-up or a main-menu entry by caption. Each later
    // step must match a visible action's text and descends into its menu, and the last match wins.
    // A missing step, an unknown top-level caption or a one-step path gives nullptr.
    const QStringList steps = path.split(u'/');
    QList<QAction*> actions;
    if (steps[0] == u"工具栏") actions = f.form->Menus->dxBarManager1Bar2->actions();
    else if (steps[0] == u"右键") actions = f.form->Menus->dxBarPopupMenu1->actions();
    else
        for (QAction* a : f.form->menuBar()->actions())
            if (a->text() == steps[0]) actions = a->menu()->actions();
    for (int i = 1; i < steps.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : actions)
            if (a->text() == steps[i] && a->isVisible()) found = a;
        if (!found) return nullptr;
        if (i + 1 == steps.size()) return found;
        actions = found->menu() ? found->menu()->actions() : QList<QAction*>{};
    }
    return nullptr;
}

QPoint RowCentre(DataGrid* grid, int row)
{
    QTableView* view = grid->View();
    // Hidden leading columns are skipped because a hidden column's rectangle is empty and its
    // centre would miss the row.
    int column = 0;
    while (view->isColumnHidden(column)) ++column;
    return view->visualRect(view->model()->index(row, column)).center();
}

}  // namespace

class TestMainWindowInteraction : public QObject {
    Q_OBJECT
private slots:
    void enterInTheSearchEdits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("code") << "edtzcCode" << "00003" << QStringList{"00003"};
        QTest::newRow("name") << "edtzcName" << "Neil" << QStringList{"00005"};
    }
    void enterInTheSearchEdits()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        MainWindowFixture f;
        auto* box = f.form->findChild<QLineEdit*>(edit);
        QVERIFY(box);
        box->setFocus();
        QTest::keyClicks(box, text);
        QCOMPARE(f.Codes().size(), 5);  // typing alone does not search
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(f.Codes(), codes);
        QCOMPARE(box->text(), text);  // Enter is taken by the search, not by the edit
    }

    // When the window is shown the keyboard is in the tree, on the root: Down moves in the tree.
    void keyboardStartsOnTheTreesRoot()
    {
        MainWindowFixture f;
        // Waits for activation so the focus widget reflects real keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        QCOMPARE(QApplication::focusWidget(), f.form->cxTreeList1);
        QCOMPARE(f.form->cxTreeList1->currentItem(), f.form->cxTreeList1->topLevelItem(0));
        QTest::keyClick(f.form->cxTreeList1, Qt::Key_Down);
        // Down from the root reaches its first child, the category group.
        QCOMPARE(f.form->cxTreeList1->currentItem()->text(0), QStringLiteral("资产分类"));
    }

    void doubleClickModifiesTheAssetUnderTheMouse()
    {
        MainWindowFixture f;
        Recorder r;
        r.RegisterAll(*f.form);
        f.FocusCode(QStringLiteral("00004"));
        const int row = f.form->tvMain->FocusedRecordRow();
        QWidget* viewport = f.form->tvMain->View()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, RowCentre(f.form->tvMain, row));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, RowCentre(f.form->tvMain, row));
        // The double-click opens exactly one dialog, the modify dialog, with 00004's ID.
        QCOMPARE(r.calls, QStringList{QStringLiteral("dxbbModifyZC %1").arg(IdOf(f, QStringLiteral("00004")))});
    }

    void rightClickOpensThePopUp()
    {
        MainWindowFixture f;
        QWidget* viewport = f.form->tvMain->View()->viewport();
        const QPoint pos = RowCentre(f.form->tvMain, 0);
        // The event carries both the viewport position and the global position of the row's
        // centre.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
        QApplication::sendEvent(viewport, &event);
        QMenu* popup = f.form->Menus->dxBarPopupMenu1;
        // QTRY_VERIFY polls because the pop-up may appear only after events are processed. It is
        // closed afterwards so it does not stay the active pop-up.
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), popup);
        popup->close();
    }

    void commandsOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("onCurrent");  // false: the dialog gets no asset (0)
        const struct {
            const char* path;
            const char* item;
            bool onCurrent;
        } rows[] = {
            {"资产管理/计提折旧", "dxbbZheJiuMng", false},  {"资产管理/增加资产", "dxbbNewZC", false},
            {"资产管理/复制资产增加", "dxbbCopyZC", true},  {"资产管理/修改资产", "dxbbModifyZC", true},
            {"资产管理/批量修改资产", "dxbbPLModify", false}, {"资产管理/资产清理", "dxbbZCClear", true},
            {"资产管理/借出", "dxbbJieCHu", true},          {"资产管理/归还", "dxbbGuiHuan", false},
            {"资产管理/转移", "dxbbDiaoBo", true},          {"资产管理/维修", "dxbbWeiXiu", true},
            {"系统设置/操作员管理", "dxBarButton1", false},  {"系统设置/修改密码", "dxBarButton3", false},
            {"系统设置/数据库备份", "dxbbBakDb", false},     {"系统设置/数据库恢复", "dxBarButton2", false},
            {"系统设置/系统初始化", "dxBarButton4", false},  {"查询管理/查询模块", "btnSearchMng", false},
            {"报表管理/报表设计管理", "btnReportDesgin", false}, {"关于/在线咨询", "dxbbOnLineAsk", false},
            {"关于/关于", "dxbbAbout", false},
            {"工具栏/新增资产", "dxbbNewZC", false},        {"工具栏/修改资产", "dxbbModifyZC", true},
            {"工具栏/计提折旧", "dxbbZheJiuMng", false},    {"工具栏/清理资产", "dxbbZCClear", true},
            {"工具栏/借出", "dxbbJieCHu", true},            {"工具栏/归还", "dxbbGuiHuan", false},
            {"工具栏/在线咨询", "dxbbOnLineAsk", false},
            {"右键/修改资产", "dxbbModifyZC", true},        {"右键/转移", "dxbbDiaoBo", true},
            {"右键/维修", "dxbbWeiXiu", true},              {"右键/复制资产增加", "dxbbCopyZC", true},
            {"右键/查询管理/查询模块", "btnSearchMng", false},
        };
        // Each row is named by its path, so a failure names the command.
        for (const auto& row : rows)
            QTest::newRow(row.path) << QString::fromUtf8(row.path) << QString::fromLatin1(row.item) << row.onCurrent;
    }
    void commandsOpenTheirDialogs()
    {
        QFETCH(QString, path);
        QFETCH(QString, item);
        QFETCH(bool, onCurrent);
        MainWindowFixture f;
        Recorder r;
        r.RegisterAll(*f.form);
        // All rows are selected and 00003 is focused again. Commands that act on the current asset
        // must take the focused one, not another selected row.
        f.FocusCode(QStringLiteral("00003"));
        f.form->tvMain->SelectAll();
        f.FocusCode(QStringLiteral("00003"));
        QAction* action = Reach(f, path);
        QVERIFY2(action, qPrintable(path));
        QVERIFY(action->isEnabled());
        action->trigger();
        const int id = onCurrent ? IdOf(f, QStringLiteral("00003")) : 0;
        // Each trigger opens exactly one dialog.
        QCOMPARE(r.calls, QStringList{item + u' ' + QString::number(id)});
        QVERIFY(f.prompts.messages.isEmpty());
    }

    void emptyListOpensNothing()
    {
        MainWindowFixture f;
        Recorder r;
        r.RegisterAll(*f.form);
        f.form->edtzcCode->setText(QStringLiteral("no such code"));
        f.form->btnRefreshClick();
        // On an empty list each of these seven commands shows a prompt and opens no dialog.
        for (const char* item : {"dxbbCopyZC", "dxbbModifyZC", "dxbbPLModify", "dxbbZCClear", "dxbbJieCHu", "dxbbDiaoBo",
                                 "dxbbWeiXiu"})
            f.form->Menus->Item(QLatin1String(item))->trigger();
        QCOMPARE(r.calls, QStringList{});
        QCOMPARE(f.prompts.messages.size(), 7);
        // The commands without a check open their dialogs on the empty list all the same.
        for (const char* item : {"dxbbNewZC", "dxbbGuiHuan", "dxbbZheJiuMng"}) f.form->Menus->Item(QLatin1String(item))->trigger();
        QCOMPARE(r.calls, (QStringList{"dxbbNewZC 0", "dxbbGuiHuan 0", "dxbbZheJiuMng 0"}));
    }

    void clockTicksEverySecond()
    {
        QDateTime before = QDateTime::currentDateTime();
        // Milliseconds are dropped because the clock shows whole seconds. Otherwise a tick in the
        // same second could read earlier than "before".
        before = before.addMSecs(-before.time().msec());
        MainWindowFixture f;
        QVERIFY(f.form->Timer1->isActive());
        QCOMPARE(f.form->Timer1->interval(), 1000);
        QLabel* clock = f.form->StatusPanel[1];
        const QString caption = QStringLiteral("北京时间：");
        // Until the first tick the clock shows only its caption, so the test waits up to 3 s for
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(clock->text() != caption, 3000);
        // The second of a tick between the two readings of the clock, however long the test took.
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY2(clock->text().startsWith(caption), qPrintable(clock->text()));
        const QDateTime shown = QDateTime::fromString(clock->text().mid(caption.size()), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(shown.isValid() && before <= shown && shown <= after, qPrintable(clock->text()));
    }

    // Without its lock screen the register must not come back unlocked: the program ends.
    void lockScreenThatCannotBePreparedEndsTheProgram()
    {
        MainWindowFixture f;
        f.folder.Exec(QStringLiteral("drop table InSys"));  // the lock screen reads its operators from it
        // Queued with singleShot(0) so the lock command runs inside the event loop started below,
        // which the program's ending then quits.
        QTimer::singleShot(0, [&] { f.form->Menus->Item(QStringLiteral("dxbbLockSys"))->trigger(); });
        // The watchdog bounds the wait if the loop does not end.
        const auto watchdog = ExitLoopAfter(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!f.form->isVisible());
        // Exactly one prompt, an error, is shown before the program ends.
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Error);
    }
};

// Runs each private slot under a QApplication.
QTEST_MAIN(TestMainWindowInteraction)
#include "tst_mainwindow_interaction.moc"
