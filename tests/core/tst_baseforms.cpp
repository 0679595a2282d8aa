/*
 * Tests the shared parts of the base forms. The action list's actions stay disabled until bound,
 * and the edit form's toolbar has a fixed button order with its sixth button kept off the bar. It
 * also covers the digits-only key filter and line edit, and the TAviForm wait window, whose
 * Escape, Button1 and title-bar close only raise Cancelled.
 */
#include "core/AviUnit.h"
#include "core/uBaseEditForm.h"
#include "core/uCommon.h"
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMimeData>
#include <QTest>
#include <QCloseEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QToolBar>
#include <QToolButton>

class TestBaseForms : public QObject {
    Q_OBJECT
private slots:
    void actionsStayDisabledUntilBound()
    {
        TBaseForm form;
        const QList<QAction*> actions = {form.ActionList1->actNew, form.ActionList1->actModify, form.ActionList1->actDelete,
                                         form.ActionList1->actClose, form.ActionList1->actPrint};
        QStringList captions;
        for (QAction* a : actions) {
            captions << a->text();
            QVERIFY(!a->isEnabled());
        }
        QCOMPARE(captions, (QStringList{"新增", "修改", "删除", "关闭", "打印"}));
        int runs = 0;
        // Bind enables the action as well as connecting the callback, so one trigger runs it
        // exactly once.
        TActionList::Bind(form.ActionList1->actNew, [&] { ++runs; });
        QVERIFY(form.ActionList1->actNew->isEnabled());
        form.ActionList1->actNew->trigger();
        QCOMPARE(runs, 1);
    }

    void editFormToolbarOrder()
    {
        TBaseEditForm form;
        QStringList names;
        for (QAction* a : form.dxBarManager1Bar->actions())
            names << form.dxBarManager1Bar->widgetForAction(a)->objectName();
        QCOMPARE(names, (QStringList{"dxbbNew", "dxbbModify", "dxbbDelete", "dxbbClose", "dxbbPrint"}));
        QCOMPARE(form.dxbbClose->text(), QStringLiteral("关闭"));
        QCOMPARE(form.dxBarManager1Bar->windowTitle(), QStringLiteral("工具栏"));
        // The sixth button of the bar manager stands on no toolbar.
        QCOMPARE(form.dxbbExport->objectName(), QStringLiteral("dxbbExport"));
        QCOMPARE(form.dxbbExport->text(), QStringLiteral("New Item"));
        QVERIFY(!form.dxBarManager1Bar->actions().contains(form.dxbbExport));
    }

    void digitsOnlyKeyPress_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("passes");
        QTest::newRow("7") << int('7') << true;
        QTest::newRow("0") << int('0') << true;
        QTest::newRow("backspace") << 8 << true;
        QTest::newRow("a") << int('a') << false;
        QTest::newRow("minus") << int('-') << false;
        QTest::newRow("point") << int('.') << false;
        QTest::newRow("enter") << 13 << false;
        QTest::newRow("ctrl-c") << 3 << false;
        QTest::newRow("ctrl-v") << 22 << false;
        QTest::newRow("full-width digit") << 0xFF11 << false;
    }
    void digitsOnlyKeyPress()
    {
        QFETCH(int, code);
        QFETCH(bool, passes);
        QChar key(code);
        // The key is filtered in place: a refused key becomes 0, and a passed key must keep its
        // code. No sender is given.
        TBaseEditForm::DigitsOnlyKeyPress(nullptr, key);
        QCOMPARE(key.unicode() != 0, passes);
        if (passes) QCOMPARE(int(key.unicode()), code);
    }

    void digitsOnlyEditRefusesTypedPastedAndDroppedText()
    {
        QLineEdit edit;
        TBaseEditForm::MakeDigitsOnly(&edit);
        edit.show();
        // Each character is sent as a key press: a, - and . are dropped, which leaves 1234, and
        // backspace still deletes.
        QTest::keyClicks(&edit, QStringLiteral("1a2-3.4"));
        QCOMPARE(edit.text(), QStringLiteral("1234"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("123"));
        edit.insert(QStringLiteral("9x"));  // what paste, drop and the context menu do
        QCOMPARE(edit.text(), QStringLiteral("123"));
        // Pasted text is refused whole if any character is not a digit, so "4年" adds not even the
        // 4, while "45" is appended.
        QApplication::clipboard()->setText(QStringLiteral("4年"));
        edit.paste();
        QCOMPARE(edit.text(), QStringLiteral("123"));
        QApplication::clipboard()->setText(QStringLiteral("45"));
        edit.paste();
        QCOMPARE(edit.text(), QStringLiteral("12345"));
    }

    void waitWindowEscOnlyFlagsCancel()
    {
        TAviForm avi;
        QCOMPARE(avi.windowTitle(), QStringLiteral("正在导入,请等待..."));
        QCOMPARE(avi.Label1->text(), QStringLiteral("Label1"));
        avi.show();
        QVERIFY(!avi.Cancelled);
        // Escape only sets Cancelled; the window stays shown.
        QTest::keyClick(&avi, Qt::Key_Escape);
        QVERIFY(avi.Cancelled);
        QVERIFY(avi.isVisible());
        // The flag is reset so that the button's effect is seen on its own.
        avi.Cancelled = false;
        avi.Button1->click();
        QVERIFY(avi.Cancelled);
        QVERIFY(avi.isVisible());
    }

    // Closing from the title bar is Cancel: the flag is raised and the window stays for its user,
    // who alone closes it after the work.
    void waitWindowTitleBarCloseIsCancel()
    {
        TAviForm avi;
        avi.show();
        QVERIFY(QTest::qWaitForWindowExposed(&avi));
        QCloseEvent fromTitleBar;  // the window system's close, as the title bar sends it
        // Marking the event spontaneous makes the window treat it as coming from the window
        // system.
        QSpontaneKeyEvent::setSpontaneous(&fromTitleBar);
        qApp->notify(&avi, &fromTitleBar);  // sendEvent would clear the flag
        QVERIFY(avi.Cancelled);
        QVERIFY(avi.isVisible());
        // A close called from code does close the window, unlike the spontaneous one.
        avi.close();
        QVERIFY(!avi.isVisible());
    }
};

QTEST_MAIN(TestBaseForms)
#include "tst_baseforms.moc"
