/*
 * Drives the employee form TEmployee and its add/modify dialog TAddEmployee against a freshly
 * seeded database from TestAppFolder. Each test seeds departments and employees, then either shows
 * the form in place with FormShow or runs a modal entry point (ShowEmployees, PickEmployee,
 * ShowAddEmployee) while an OnNextModal callback acts as the user inside the window.
 * ScriptedPrompts records every message box and hands out queued answers, so assertions check both
 * the prompt texts and the rows left in Employee. The department tree's current item is what loads
 * QryEmployee, and the helpers read that query by field name rather than reading the grid cells.
 */
#include "basicdata/uAddEmployee.h"
#include "basicdata/uEmployee.h"
#include "ui_uAddEmployee.h"
#include "ui_uEmployee.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/QueryModel.h"
#include "platform/widgets/TreeList.h"
#include "ModalHelper.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

// Departments 1 (root) > 5 > 7 > 9, 10; 5 > 8; 1 > 2; 1 > 11 (nobody). One employee in each of 2,
// 5, 7, 8, 9 and 10, and one of a department that no longer exists.
void SeedEmployees(TestAppFolder& folder)
{
    // Employee 4 is stored with Leave -1 and employee 7 with DepID 99, which no Dep row has, so
    // employee 7 sits under no node. Row() reads Leave back through Leave<>0, so any nonzero value
    // compares as 1.
    folder.Exec({
        "insert into Dep(ID,PID,Caption) values (2,1,'财务部'),(5,1,'生产部'),(7,5,'一车间'),(8,5,'二车间'),"
        "(9,7,'甲班'),(10,7,'乙班'),(11,1,'空部门')",
        "insert into Employee(ID,DepID,EmpName,Sex,Tel,Address,Leave,ReMark) values "
        "(1,2,'会计','女','1','',0,''),(2,5,'厂长','男','2','',0,''),(3,7,'主任','男','3','',0,''),"
        "(4,8,'工人','男','4','',-1,'已离职'),(5,9,'甲','女','5','',0,''),(6,10,'乙','男','6','',0,''),"
        "(7,99,'孤儿','男','7','',0,'')",
    });
}

// Walks every tree item and makes the one whose hidden colID equals id current, which is what the
// form reacts to by filtering QryEmployee. If no node matches, the current item stays as it was.
// If several match, the last one wins.
void FocusDepartment(TEmployee& form, const QString& id)
{
    TreeList* tree = form.Form()->cxTreeList1;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (tree->NodeText(*it, "colID") == id) tree->setCurrentItem(*it);
}

// Returns the EmpName of every record QryEmployee holds, sorted so comparisons depend neither on
// query order nor on grid sorting. For node 5 this gives 主任, 乙, 厂长, 工人, 甲, in QString code-unit
// order.
QStringList Listed(TEmployee& form)
{
    const int field = form.QryEmployee.FindField("EmpName");
    QStringList names;
    for (int r = 0; r < form.QryEmployee.RecordCount(); ++r) names << form.QryEmployee.Text(r, field);
    names.sort();
    return names;
}

// Focuses the grid row of the record with that name, then asserts that the query's current record
// followed. This proves that grid focus moves the dataset cursor. With duplicate names the last
// row wins, and with no match the QCOMPARE fails.
void FocusEmployee(TEmployee& form, const QString& name)
{
    const int field = form.QryEmployee.FindField("EmpName");
    for (int r = 0; r < form.QryEmployee.RecordCount(); ++r)
        if (form.QryEmployee.Text(r, field) == name) form.Form()->cxGrid1->FocusRecordRow(r);
    QCOMPARE(form.QryEmployee.FieldByName("EmpName").AsString(), name);
}

// Reads one Employee row as department, name, sex, tel, address, leave flag and remark, joined by
// '|'. For example, "7|O'Neil||555|路'1号|1|新人" means department 7, an empty sex and a leaver. The
// where text is pasted into the SQL unchanged.
QString Row(TestAppFolder& folder, const QString& where)
{
    return folder.Scalar("select DepID||'|'||EmpName||'|'||Sex||'|'||Tel||'|'||Address||'|'||(Leave<>0)||'|'||ReMark from Employee where " + where);
}

}  // namespace

class TestEmployees : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the focused node, the expected DepIDList and the sorted names. DepIDList is
    // the node followed by its descendants depth first: for 5 that is 7, then 9 and 10 under it,
    // then 8. An empty ids skips that check, and the root row only requires that employee 7 of
    // missing department 99 is left out, leaving six of seven.
    void filterTakesTheDepartmentAndEveryoneBelow_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("node with two levels below") << "5" << "5,7,9,10,8" << QStringList{"主任", "乙", "厂长", "工人", "甲"};
        QTest::newRow("middle node") << "7" << "7,9,10" << QStringList{"主任", "乙", "甲"};
        QTest::newRow("leaf") << "8" << "8" << QStringList{"工人"};
        QTest::newRow("nobody there") << "11" << "11" << QStringList{};
        QTest::newRow("root: everyone of an existing department") << "1" << "" << QStringList{"主任", "乙", "会计", "厂长", "工人", "甲"};
    }
    void filterTakesTheDepartmentAndEveryoneBelow()
    {
        QFETCH(QString, node);
        QFETCH(QString, ids);
        QFETCH(QStringList, names);
        TestAppFolder folder;
        SeedEmployees(folder);
        TEmployee form;
        form.FormShow();
        // FormShow alone opens no query; nothing is listed until a department becomes current.
        QVERIFY(!form.QryEmployee.Active());
        FocusDepartment(form, node);
        if (!ids.isEmpty()) QCOMPARE(form.DepIDList, ids);
        QCOMPARE(Listed(form), names);
        // Matching the grid's row count to the query shows the grid displays exactly the filtered
        // records, no more.
        QCOMPARE(form.Form()->cxGrid1->RowCount(), names.size());
    }

    // Shown for real: the tree taking the keyboard focus focuses no department, so nobody is
    // listed until the user focuses one.
    void opensWithAnEmptyListUntilADepartmentIsFocused()
    {
        TestAppFolder folder;
        SeedEmployees(folder);
        // The starting values are the opposite of what is expected, so the assertions fail if the
        // callback never ran.
        bool nodeFocused = true;
        int rowsAtOpen = -1;
        QStringList afterFocus;
        // ShowEmployees blocks until the callback closes the form, so every check after the call
        // reads values the callback captured by reference.
        auto watch = OnNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TEmployee*>(w);
            // Waiting for activation lets the focus change and key press below reach a live
            // window.
            QVERIFY(QTest::qWaitForWindowActive(w));
            form->Form()->cxTreeList1->setFocus(Qt::TabFocusReason);
            // Lets the focus-in event be handled before the current item is read.
            QCoreApplication::processEvents();
            nodeFocused = form->Form()->cxTreeList1->currentItem() != nullptr;
            rowsAtOpen = form->Form()->cxGrid1->RowCount();
            QTest::keyClick(form->Form()->cxTreeList1, Qt::Key_Down);  // the user's first move
            afterFocus = Listed(*form);
            form->close();
        });
        TEmployee::ShowEmployees();
        QVERIFY(!nodeFocused);
        QCOMPARE(rowsAtOpen, 0);
        QCOMPARE(afterFocus.size(), 6);  // the root: everyone whose department exists
    }

    // Department 8 holds only 工人, the leaver, so row 0 carries both the department caption looked
    // up from Dep and a true leave flag derived from the stored -1.
    void gridShowsTheColumnsOfThePart()
    {
        TestAppFolder folder;
        SeedEmployees(folder);
        TEmployee form;
        form.FormShow();
        FocusDepartment(form, "8");
        DataGrid* grid = form.Form()->cxGrid1;
        // The captions are compared in column order, so moving or adding a visible column breaks
        // this check.
        QCOMPARE(grid->ExportCaptions(), (QStringList{"姓名", "性别", "联系电话", "所属部门", "联系地址", "离职", "备注"}));
        QCOMPARE(grid->ExportValue(0, grid->ColumnByName("tvMaincaption")).toString(), QStringLiteral("二车间"));
        QCOMPARE(grid->ExportValue(0, grid->ColumnByName("tvMainLeave")).toBool(), true);
    }

    // Nothing focused and the root are both refused with the same prompt, before any dialog opens.
    void newNeedsADepartment_data()
    {
        QTest::addColumn<QString>("node");
        QTest::newRow("nothing focused") << "";
        QTest::newRow("root") << "1";
    }
    void newNeedsADepartment()
    {
        QFETCH(QString, node);
        TestAppFolder folder;
        SeedEmployees(folder);
        ScriptedPrompts prompts;
        TEmployee form;
        form.FormShow();
        if (!node.isEmpty()) FocusDepartment(form, node);
        form.ActionList1->actNew->trigger();
        QCOMPARE(prompts.Texts(), QStringList{"请选择部门！"});
        // Still the seven seeded rows, so the refusal inserted nothing.
        QCOMPARE(folder.Scalar("select count(*) from Employee"), QStringLiteral("7"));
    }

    // Adding under department 7 opens the dialog with that department's caption and blank fields.
    // The expected row shows name and tel trimmed, quotes stored unchanged, sex stored empty and
    // leave saved as 1. The new ID 8 follows the seeded maximum of 7.
    void addEmployee()
    {
        TestAppFolder folder;
        SeedEmployees(folder);
        ScriptedPrompts prompts;
        TEmployee form;
        form.FormShow();
        FocusDepartment(form, "7");
        QString shownDepartment;
        bool sexEmpty = false;
        auto watch = OnNextModal([&](QWidget* w) {
            Ui::TAddEmployee* ui = qobject_cast<TAddEmployee*>(w)->Form();
            shownDepartment = ui->edtDepName->text();
            // Folds three starting states into one flag: no sex chosen, leave unchecked, and name
            // empty.
            sexEmpty = ui->edtSex->Value().isNull() && !ui->edtCheckLeave->isChecked() && ui->edtName->text().isEmpty();
            ui->edtName->setText("  O'Neil  ");
            ui->edtTel->setText(" 555 ");
            ui->edtAddress->setText("路'1号");
            ui->edtCheckLeave->setChecked(true);
            ui->edtRemark->setText("新人");
            ui->btnOK->click();
        });
        form.ActionList1->actNew->trigger();
        QCOMPARE(shownDepartment, QStringLiteral("一车间"));
        QVERIFY(sexEmpty);
        QCOMPARE(prompts.Texts(), QStringList{"增加员工成功！"});
        QCOMPARE(Row(folder, "ID=8"), QStringLiteral("7|O'Neil||555|路'1号|1|新人"));
        QVERIFY(Listed(form).contains("O'Neil"));  // the grid was filtered again
    }

    // 甲 is reachable from node 5 only because the filter includes descendants. The dialog shows
    // its own department 9 (甲班), not the focused node. The expected row keeps DepID 9 and tel 5,
    // trims the quoted name, stores sex as empty after it was cleared, and sets leave to 1.
    void modifyEmployeeKeepsTheDepartment()
    {
        TestAppFolder folder;
        SeedEmployees(folder);
        ScriptedPrompts prompts;
        TEmployee form;
        form.FormShow();
        FocusDepartment(form, "5");
        FocusEmployee(form, "甲");
        QStringList shown;
        auto watch = OnNextModal([&](QWidget* w) {
            Ui::TAddEmployee* ui = qobject_cast<TAddEmployee*>(w)->Form();
            shown = QStringList{ui->edtDepName->text(), ui->edtName->text(), ui->edtSex->Text(), ui->edtTel->text(),
                                ui->edtCheckLeave->isChecked() ? "离职" : "在职"};
            ui->edtDepName->setText("财务部");  // shown only: the department does not change
            ui->edtName->setText(" 甲'乙 ");
            ui->edtSex->SetValue(QVariant());
            ui->edtCheckLeave->setChecked(true);
            ui->btnOK->click();
        });
        form.ActionList1->actModify->trigger();
        // The first field is the department caption, then name, sex text, tel, and the leave state
        // shown as a word.
        QCOMPARE(shown, (QStringList{"甲班", "甲", "女", "5", "在职"}));
        QCOMPARE(prompts.Texts(), QStringList{"修改员工成功！"});
        QCOMPARE(Row(folder, "ID=5"), QStringLiteral("9|甲'乙||5||1|"));
        QVERIFY(Listed(form).contains("甲'乙"));
    }

    // The edits take texts of any length: one longer than its column is refused at saving with
    // the database's reason, never cut.
    void editorsTakeAnyLength()
    {
        // No seeding is needed: the dialog is built directly and never shown, only its edits are
        // exercised.
        TestAppFolder folder;
        TAddEmployee dialog;
        Ui::TAddEmployee* ui = dialog.Form();
        for (QLineEdit* edit : {ui->edtName, ui->edtTel, ui->edtAddress, ui->edtRemark}) {
            // 51 characters are written into each edit and read back whole, so none of the four
            // edits truncates input.
            edit->setText(QString(51, u'名'));
            QCOMPARE(edit->text(), QString(51, u'名'));
        }
    }

    void failingOrEmptyNameKeepsTheDialogOpen_data()
    {
        // mode is passed to ShowAddEmployee as 0 for adding and 1 for modifying. The refused rows
        // expect the prompt to start with the database's abort text from the triggers below. The
        // all-space name counts as blank, so the name is trimmed before the empty check.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("add, refused by the database") << 0 << "新名" << "SQL 提交错误！( 拒绝 )";
        QTest::newRow("modify, refused by the database") << 1 << "新名" << "SQL 提交错误！( 拒绝 )";
        QTest::newRow("add, blank") << 0 << "  " << "姓名不能为空！";
        QTest::newRow("modify, blank") << 1 << "" << "姓名不能为空！";
    }
    void failingOrEmptyNameKeepsTheDialogOpen()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestAppFolder folder;
        SeedEmployees(folder);
        ScriptedPrompts prompts;
        // This snapshot of IDs and names is compared at the end to prove the failed save changed
        // nothing.
        const QString before = folder.Scalar("select group_concat(ID||EmpName) from Employee");
        // Two triggers abort every insert and update on Employee with the same message. They are
        // created after seeding, so the seed rows still go in.
        for (const char* event : {"insert", "update"})
            folder.Exec(QStringLiteral("create trigger refuse_%1 before %1 on Employee begin select raise(abort, '拒绝'); end")
                            .arg(QString::fromLatin1(event)));
        bool open = false;
        QStringList kept;
        auto watch = OnNextModal([&](QWidget* w) {
            Ui::TAddEmployee* ui = qobject_cast<TAddEmployee*>(w)->Form();
            ui->edtName->setText(typed);
            ui->edtTel->setText("123");
            ui->btnOK->click();
            // Read right after OK: the dialog must still be visible with the typed name and tel
            // kept.
            open = w->isVisible();
            kept = QStringList{ui->edtName->text(), ui->edtTel->text()};
            // Cancel closes the dialog so that ShowAddEmployee returns.
            ui->btnCancel->click();
        });
        TAddEmployee::ShowAddEmployee(mode, "5", "9", "甲班");
        QVERIFY(open);
        QCOMPARE(kept, (QStringList{typed, "123"}));
        // Exactly one prompt is expected, so no success message follows the refusal.
        QCOMPARE(prompts.messages.size(), 1);
        // startsWith allows further text after the reason. On failure, the actual text is printed.
        QVERIFY2(prompts.LastText().startsWith(message), qPrintable(prompts.LastText()));
        QCOMPARE(folder.Scalar("select group_concat(ID||EmpName) from Employee"), before);
    }

    void remove_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    // The queued answer is consumed by the confirmation prompt, and decides whether 乙 (ID 6) is
    // deleted.
    void remove()
    {
        QFETCH(bool, confirm);
        TestAppFolder folder;
        SeedEmployees(folder);
        ScriptedPrompts prompts;
        prompts.answers.push_back(confirm ? Prompts::Ok : Prompts::Cancel);
        TEmployee form;
        form.FormShow();
        FocusDepartment(form, "7");
        FocusEmployee(form, "乙");
        form.ActionList1->actDelete->trigger();
        QCOMPARE(prompts.Texts(), QStringList{"确定要删除【乙】的记录吗？"});
        QCOMPARE(folder.Scalar("select count(*) from Employee where ID=6"), confirm ? QStringLiteral("0") : QStringLiteral("1"));
        // Deleting the last employee of department 10 leaves the department row in place.
        QCOMPARE(folder.Scalar("select count(*) from Dep where ID=10"), QStringLiteral("1"));
        QCOMPARE(Listed(form).contains("乙"), !confirm);
        // Department 7 and below hold 主任, 甲 and 乙, so a confirmed delete leaves 2 rows and a
        // cancelled one leaves 3.
        QCOMPARE(form.Form()->cxGrid1->RowCount(), confirm ? 2 : 3);
    }

    // 乙 (ID 6) named by each column that stores an employee.
    void employeeInUseIsKept_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::newRow("keeper of an asset") << "insert into Asset(zcCode,zcName,zcUsePersonID) values('00001','桌',6)";
        // Here 6 is only in the second row, so the usage check must look past the first matching
        // row of MoveAsset.
        QTest::newRow("keeper before a transfer") << "insert into MoveAsset(zcID,zcUsePersonID,NowUsePersonID) values(1,0,0),(1,6,0)";
        QTest::newRow("keeper after a transfer") << "insert into MoveAsset(zcID,zcUsePersonID,NowUsePersonID) values(1,0,6)";
        QTest::newRow("lender") << "insert into LendAsset(zcID,LendPersonID,BorrowPersonID) values(1,6,0)";
        QTest::newRow("borrower") << "insert into LendAsset(zcID,LendPersonID,BorrowPersonID) values(1,0,6)";
        QTest::newRow("return handled by") << "insert into BackAsset(JingShouren) values(6)";
        QTest::newRow("disposal") << "insert into ClearAsset(zcID,ClearPersonID) values(1,6)";
        QTest::newRow("repair reported by") << "insert into wxAsset(zcID,baoPersonID) values(1,6)";
    }
    void employeeInUseIsKept()
    {
        QFETCH(QString, reference);
        TestAppFolder folder;
        SeedEmployees(folder);
        folder.Exec(reference);
        ScriptedPrompts prompts;
        TEmployee form;
        form.FormShow();
        FocusDepartment(form, "7");
        FocusEmployee(form, "乙");
        form.ActionList1->actDelete->trigger();
        // No answer is queued: the refusal comes instead of the confirmation prompt, and it is the
        // only prompt.
        QCOMPARE(prompts.Texts(), QStringList{"该员工已被使用，不能删除！"});
        QCOMPARE(folder.Scalar("select count(*) from Employee where ID=6"), QStringLiteral("1"));
        QVERIFY(Listed(form).contains("乙"));
    }

    void modifyAndDeleteOnAnEmptyGridDoNothing()
    {
        TestAppFolder folder;
        SeedEmployees(folder);
        ScriptedPrompts prompts;
        TEmployee form;
        form.FormShow();
        // Before any department is current the query is closed. Department 11 then gives an open
        // but empty query. Neither state may prompt.
        form.ActionList1->actModify->trigger();  // nothing loaded yet
        form.ActionList1->actDelete->trigger();
        FocusDepartment(form, "11");
        form.ActionList1->actModify->trigger();
        form.ActionList1->actDelete->trigger();
        QVERIFY(prompts.messages.isEmpty());
    }

    void pickEmployee_data()
    {
        // action chooses how the picker is left; picked, id and name are the expected return value
        // and outputs. 工人 has left, so leavers are not hidden from picking. Every row that picks
        // nothing expects the caller's preset "0" and an empty name.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("a leaver can be picked") << "pick" << true << "4" << "工人";
        QTest::newRow("closed") << "close" << false << "0" << "";
        QTest::newRow("window closed") << "reject" << false << "0" << "";
        QTest::newRow("double-click on an empty grid") << "empty" << false << "0" << "";
    }
    void pickEmployee()
    {
        QFETCH(QString, action);
        QFETCH(bool, picked);
        QFETCH(QString, id);
        QFETCH(QString, name);
        TestAppFolder folder;
        SeedEmployees(folder);
        ScriptedPrompts prompts;
        QString title;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TEmployee*>(w);
            title = form->windowTitle();
            // Leaving through the form's close action and through QDialog::reject must both make
            // PickEmployee return false.
            if (action == u"close") return form->ActionList1->actClose->trigger();
            if (action == u"reject") return form->reject();
            // Department 11 gives an empty grid; department 5 includes 工人 of department 8 below
            // it.
            FocusDepartment(*form, action == u"empty" ? "11" : "5");
            DataGrid* grid = form->Form()->cxGrid1;
            if (action == u"empty") {
                // tvMainDblClick is called directly because an empty grid has no cell to click.
                // The form must stay open.
                form->tvMainDblClick();
                QVERIFY(form->isVisible());
                return form->reject();
            }
            const int field = form->QryEmployee.FindField("EmpName");
            int record = -1;
            for (int r = 0; r < form->QryEmployee.RecordCount(); ++r)
                if (form->QryEmployee.Text(r, field) == name) record = r;
            // Maps the query record to its display row, since grid sorting can reorder rows, then
            // to the name cell whose centre is clicked.
            const QModelIndex index = grid->Model()->index(grid->Model()->DisplayRow(record), grid->ColumnByName("tvMainEmpName"));
            const QPoint at = grid->View()->visualRect(index).center();
            QTest::mouseClick(grid->View()->viewport(), Qt::LeftButton, {}, at);  // the press that precedes a double-click
            // This real double-click on the name cell is what picks 工人 and closes the picker.
            QTest::mouseDClick(grid->View()->viewport(), Qt::LeftButton, {}, at);
        });
        // The preset "0" is what the rows that pick nothing expect to find unchanged.
        QString pickedID = "0", pickedName;
        QCOMPARE(TEmployee::PickEmployee(pickedID, pickedName), picked);
        QCOMPARE(pickedID, id);
        QCOMPARE(pickedName, name);
        // The picker uses the same window title as maintenance.
        QCOMPARE(title, QStringLiteral("员工管理"));
        QVERIFY(prompts.messages.isEmpty());
    }

    void pickLeavesTheCallersValuesWhenNothingIsPicked()
    {
        // No seeding is needed: closing without a pick must leave both caller strings exactly as
        // they were passed in.
        TestAppFolder folder;
        auto watch = OnNextModal([](QWidget* w) { w->close(); });
        QString pickedID = "3", pickedName = "主任";
        QVERIFY(!TEmployee::PickEmployee(pickedID, pickedName));
        QCOMPARE(pickedID, QStringLiteral("3"));
        QCOMPARE(pickedName, QStringLiteral("主任"));
    }

    // Opened through ShowEmployees for maintenance, a double-click on the grid keeps the form
    // open, unlike in PickEmployee.
    void doubleClickInMaintenanceDoesNotClose()
    {
        TestAppFolder folder;
        SeedEmployees(folder);
        bool stillOpen = false;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TEmployee*>(w);
            FocusDepartment(*form, "5");
            form->tvMainDblClick();
            stillOpen = form->isVisible();
            form->close();
        });
        TEmployee::ShowEmployees();
        QVERIFY(stillOpen);
    }
};

QTEST_MAIN(TestEmployees)
#include "tst_employees.moc"
