/*
 * Drives the main window through MainWindowFixture after RegisterDialogs has attached dialogs to
 * its menu items, and checks which form each item opens and how it opens. OnNextModal hands each
 * modal to a callback while it is shown, and the callback closes it so the trigger call returns.
 * OpenedDialog records where the focus lands, types 2024 there and compares every line edit before
 * and after. FieldName maps inner widgets back to the named field they belong to. List forms get a
 * nested OnNextModal that opens their add or modify dialog before the list is rejected.
 */
#include "AppDialogs.h"
#include "MainWindowFixture.h"
#include "ModalHelper.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/FieldEditors.h"
#include "platform/widgets/TreeList.h"
#include "register/uMainMenus.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

// The field a widget stands for: the edit inside a date, spin or button edit stands for that
// editor, the view inside a grid for the grid.
QString FieldName(QWidget* w)
{
    // A null focus widget yields an empty name, which no expected row matches.
    if (!w) return {};
    const auto inner = [](const QWidget* w) {
        // A widget counts as inner when it is its parent's focus proxy, has no name, or has a qt_
        // name from Qt's own children, such as the viewport of a view.
        return w->parentWidget()->focusProxy() == w || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"));
    };
    while (w->parentWidget() && inner(w)) w = w->parentWidget();
    return w->objectName();
}

// A dialog as it opens: where the focus is, which text boxes change when the user types, and
// which read-only boxes without a button are Tab stops all the same.
struct OpenedDialog {
    QString focused;
    QStringList changed;
    QStringList readOnlyTabStops;

    void TypeInto(QWidget* dialog)
    {
        // The focus is read only once the dialog is the active window; if waiting fails, QVERIFY
        // leaves TypeInto early.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        focused = FieldName(QApplication::focusWidget());
        const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
        QStringList before;
        for (const QLineEdit* edit : edits) {
            before << edit->text();
            // Read-only boxes inside a ButtonEdit are reached through their button, so only other
            // read-only boxes that still take Tab are collected.
            if (edit->isReadOnly() && (edit->focusPolicy() & Qt::TabFocus) && !qobject_cast<ButtonEdit*>(edit->parentWidget()))
                readOnlyTabStops << edit->objectName();
        }
        // Four digits are accepted by a text field but refused by combo boxes, lists and a full
        // date.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2024"));
        for (int i = 0; i < edits.size(); ++i)
            if (edits[i]->text() != before[i]) changed << FieldName(edits[i]);
        dialog->close();
        // When close does not end the dialog, done(0) does, so the exec that opened it returns.
        if (dialog->isVisible()) qobject_cast<QDialog*>(dialog)->done(0);
    }
};

}  // namespace

// Every menu item of the main window opens the dialog of its part once the program has
// registered them.
class TestAppDialogs : public QObject {
    Q_OBJECT
private slots:
    void itemsOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        const char* const rows[][2] = {
            {"dxbbNewZC", "TAddasset"},        {"dxbbModifyZC", "TAddasset"},     {"dxbbCopyZC", "TAddasset"},
            {"dxbbPLModify", "TBatchModifyAsset"}, {"dxbbZheJiuMng", "TzcGetOld"}, {"dxbbDiaoBo", "TMoveAsset"},
            {"dxbbZCClear", "TAssetClear"},    {"dxbbWeiXiu", "TWeiXiuAsset"},    {"dxbbJieCHu", "TLendAsset"},
            {"dxbbGuiHuan", "TBackAsset"},     {"dxBarButton1", "TCaozuoYuan"},  {"dxBarButton3", "TModifyPassword"},
            {"dxbbBakDb", "TbakDB"},           {"dxBarButton2", "TRestoreDB"},   {"dxBarButton4", "TSysInit"},
            {"dxbbAbout", "Tfrmabout"},        {"dxbbOnLineAsk", "Tfrm_OnLineAsk"}, {"btnReportDesgin", "TReportDesign"},
            {"dxBarLargeButton2", "TAddasset"}, {"dxBarLargeButton5", "TzcGetOld"}, {"btnSearchMng", "TfrmStampCollect"},
            {"dxBarLargeButton1", "TAssetType"}, {"dxbbCompany", "TCompanyInfo"},
        };
        // Each row holds the menu item's object name, also used as the row's tag, and the class of
        // the form it must open.
        for (const auto& row : rows) QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void itemsOpenTheirDialogs()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        MainWindowFixture f;
        RegisterDialogs(*f.form);
        // Selecting every row of tvMain lets items that act on a selection be enabled, as checked
        // below.
        f.form->tvMain->SelectAll();
        QString opened;
        auto watch = OnNextModal([&](QWidget* w) {
            // The modal's class name, taken from its meta-object, identifies the form.
            opened = QString::fromLatin1(w->metaObject()->className());
            w->close();
            if (w->isVisible()) qobject_cast<QDialog*>(w)->done(0);
        });
        QAction* action = f.form->Menus->Item(item);
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(opened, form);
    }

    // Each dialog opens with the keyboard focus where its user starts: its first field to fill.
    // What is typed then lands in that field and nowhere else (no read-only box takes it); a
    // combo box, a list, a path chosen by its button and a full date take no typed digits.
    void dialogsOpenOnTheirFirstField_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("takesText");
        const struct {
            const char* item;
            const char* focused;
            bool takesText;
        } rows[] = {
            {"dxbbNewZC", "edtName", true},          {"dxbbModifyZC", "edtName", true},
            {"dxbbCopyZC", "edtName", true},         {"dxbbPLModify", "edtFiledName", false},
            {"dxbbDiaoBo", "edtNowDep", false},      {"dxbbZCClear", "edtClearType", false},
            {"dxbbWeiXiu", "edtBaoDate", false},      {"dxbbJieCHu", "edtBorrowDep", false},
            {"dxbbGuiHuan", "edtBackDate", false},    {"dxBarButton3", "edtOldPassword", true},
            {"dxbbBakDb", "edtpath", false},         {"dxBarButton2", "edtPath", false},
            {"dxbbCompany", "edtName", true},        {"dxBarButton4", "CheckListBox1", false},
            {"dxbbOnLineAsk", "Edit2", true},        {"dxbbZheJiuMng", "dxbbDate", false},
            // The list forms open on their list, the about box on its button.
            {"dxBarButton1", "cxGrid1", false},      {"dxbbZCType", "cxTreeList1", false},
            {"dxbbDepAndPerson", "cxTreeList1", false}, {"dxbbEmpolyee", "cxTreeList1", false},
            {"btnReportDesgin", "TLReport", false},  {"btnSearchMng", "tlViewer", false},
            {"dxbbAbout", "RzButton1", false},
        };
        for (const auto& row : rows)
            QTest::newRow(row.item) << QString::fromLatin1(row.item) << QString::fromLatin1(row.focused) << row.takesText;
    }
    void dialogsOpenOnTheirFirstField()
    {
        QFETCH(QString, item);
        QFETCH(QString, focused);
        QFETCH(bool, takesText);
        MainWindowFixture f;
        RegisterDialogs(*f.form);
        OpenedDialog opened;
        // TypeInto makes its checks and closes the dialog from inside the modal callback.
        auto watch = OnNextModal([&](QWidget* w) { opened.TypeInto(w); });
        f.form->Menus->Item(item)->trigger();
        QCOMPARE(opened.focused, focused);
        // Only the focused field may change, and only when it takes text; otherwise nothing may
        // change.
        QCOMPARE(opened.changed, takesText ? QStringList{focused} : QStringList());
        QCOMPARE(opened.readOnlyTabStops, QStringList());
    }

    // The same for the dialogs that a list form opens with its 新增 and 修改, on the node given.
    void dialogsOfListFormsOpenOnTheirFirstField_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("form");
        QTest::newRow("员工 新增") << "dxbbEmpolyee" << "2" << "actNew" << "TAddEmployee";
        QTest::newRow("员工 修改") << "dxbbEmpolyee" << "2" << "actModify" << "TAddEmployee";
        QTest::newRow("操作员 新增") << "dxBarButton1" << "" << "actNew" << "TAddCaoZuoYuan";
        QTest::newRow("操作员 修改") << "dxBarButton1" << "" << "actModify" << "TAddCaoZuoYuan";
        QTest::newRow("资产分类 新增") << "dxbbZCType" << "2" << "actNew" << "TAddNode";
        QTest::newRow("部门 新增") << "dxbbDepAndPerson" << "2" << "actNew" << "TAddNode";
        QTest::newRow("字典 新增") << "dxbbDicData" << "1" << "dxbbNew" << "TAddDic";
        QTest::newRow("字典 修改") << "dxbbDicData" << "1" << "dxbbModify" << "TAddDic";
    }
    void dialogsOfListFormsOpenOnTheirFirstField()
    {
        QFETCH(QString, item);
        QFETCH(QString, node);
        QFETCH(QString, action);
        QFETCH(QString, form);
        MainWindowFixture f;
        RegisterDialogs(*f.form);
        // Department 2 and an employee in it give the tree-based lists a node 2 and the employee
        // grid a row to modify.
        f.folder.Exec({QStringLiteral("insert into Dep(ID,PID,Caption) values(2,1,'文印室')"),
                       QStringLiteral("insert into Employee(ID,DepID,EmpName) values(7,2,'王芳')")});
        OpenedDialog opened;
        QString opener;
        auto watch = OnNextModal([&](QWidget* list) {
            // Selects the tree node whose colID matches; the operator list has no tree, hence its
            // empty node.
            if (!node.isEmpty()) {
                auto* tree = list->findChild<TreeList*>();
                QVERIFY(tree);
                for (QTreeWidgetItemIterator it(tree); *it; ++it)
                    if (tree->NodeText(*it, QStringLiteral("colID")) == node) tree->setCurrentItem(*it);
            }
            // Focuses the first grid row when there is one, so modify has a record to work on.
            if (auto* grid = list->findChild<DataGrid*>(QStringLiteral("cxGrid1")); grid && grid->RowCount() > 0)
                grid->FocusRecordRow(0);
            // The inner watch is set before the command runs, so it catches the dialog the list
            // opens.
            auto inner = OnNextModal([&](QWidget* w) {
                opener = QString::fromLatin1(w->metaObject()->className());
                opened.TypeInto(w);
            });
            // dxbbNew and dxbbModify are found as buttons rather than actions, so a button of that
            // name is clicked instead.
            if (auto* command = list->findChild<QAction*>(action)) command->trigger();
            else list->findChild<QAbstractButton*>(action)->click();
            // Rejecting the list ends its modal loop, so the menu trigger returns.
            static_cast<QDialog*>(list)->reject();
        });
        f.form->Menus->Item(item)->trigger();
        QCOMPARE(opener, form);
        // Each of these dialogs starts on edtName, and only that field takes the typed text.
        QCOMPARE(opened.focused, QStringLiteral("edtName"));
        QCOMPARE(opened.changed, QStringList{QStringLiteral("edtName")});
        QCOMPARE(opened.readOnlyTabStops, QStringList());
    }
};

QTEST_MAIN(TestAppDialogs)
#include "tst_appdialogs.moc"
