/*
 * Exercises the category form TAssetType and the department form TDepInfo through their shared
 * base TNodeTreeForm, together with the node-name dialog TAddNode. Each test seeds both trees plus
 * assets and employees that pin certain nodes, opens a form with FormShow or a static Show/Pick
 * entry point, makes a tree item current, and fires a command. ScriptedPrompts records messages
 * and supplies queued answers, while OnNextModal scripts the name dialog. Assertions compare the
 * table rows, the tree items, and the number of RebuildTree calls received by a FakeMainWindow
 * registered through SetMainFunction.
 */
#include "basicdata/uAddNode.h"
#include "basicdata/uAssetType.h"
#include "basicdata/uDepInfo.h"
#include "ui_uAddNode.h"
#include "core/uCommon.h"
#include "platform/widgets/TreeList.h"
#include "ModalHelper.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

// The main window as far as the category form sees it.
class FakeMainWindow : public IMainFunction {
public:
    // Registers itself as the main-window interface for as long as it lives and unregisters in the
    // destructor. Tests that check rebuilds therefore create it before the form.
    FakeMainWindow() { SetMainFunction(this); }
    ~FakeMainWindow() override { SetMainFunction(nullptr); }
    // Counts RebuildTree calls. Every other override does nothing or returns a neutral value.
    int rebuilds = 0;
    void RefreshAssetList() override {}
    void FirstAsset() override {}
    void LastAsset() override {}
    void PriorAsset() override {}
    void NextAsset() override {}
    int CurrentAssetID() override { return 0; }
    bool FillFieldCombo(ImageComboBox*) override { return false; }
    void GetSelectedAssetIDs(QStringList&) override {}
    void RebuildTree() override { ++rebuilds; }
};

// Categories 1 (root) > 2 > 3, 1 > 4 (carried by a disposed asset), 1 > 5 (unused).
// Departments 1 (root) > 2 > 3, 1 > 4 (an asset), 1 > 5 (an employee), 1 > 6 (both), 1 > 7 (unused).
void SeedTrees(TestAppFolder& folder)
{
    // Asset 00001 is disposed (IsClear 1) yet sits on category 4 and department 4. Asset 00002
    // uses category 2 and department 6. Employees sit in departments 5 and 6. The root rows with
    // ID 1 come from TestAppFolder, so AssetType ends up with 5 rows.
    folder.Exec({
        "insert into AssetType(ID,PID,Caption) values (2,1,'电子设备'),(3,2,'电脑'),(4,1,'家具'),(5,1,'车辆')",
        "insert into Dep(ID,PID,Caption) values (2,1,'财务部'),(3,2,'会计组'),(4,1,'行政部'),(5,1,'仓库'),(6,1,'车队'),(7,1,'后勤')",
        "insert into Asset(zcCode,zcName,zcTypeID,zcUseDepID,IsClear) values ('00001','桌子',4,4,1)",
        "insert into Asset(zcCode,zcName,zcTypeID,zcUseDepID,IsClear) values ('00002','货车',2,6,0)",
        "insert into Employee(DepID,EmpName) values (5,'张三'),(6,'李四')",
    });
}

// Any table name other than "AssetType" gives a department form. FormShow loads the tree before
// the form is returned.
std::unique_ptr<TNodeTreeForm> MakeForm(const QString& table)
{
    std::unique_ptr<TNodeTreeForm> form;
    if (table == u"AssetType") form = std::make_unique<TAssetType>();
    else form = std::make_unique<TDepInfo>();
    form->FormShow();
    return form;
}

// Returns the first item whose hidden colID matches, or nullptr. Passing nullptr to setCurrentItem
// leaves no node focused.
QTreeWidgetItem* FindNode(TreeList* tree, const QString& id)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (tree->NodeText(*it, "colID") == id) return *it;
    return nullptr;
}

// Collects colID of every item in pre-order, including those under collapsed nodes.
QStringList NodeIDs(TreeList* tree)
{
    QStringList ids;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) ids << tree->NodeText(*it, "colID");
    return ids;
}

// Answers the next node-name dialog with the text, or cancels it when the text is null.
ModalWatch AnswerNodeName(const QString& text)
{
    // text is captured by value because the callback runs after this function has returned. A null
    // QString cancels, while an empty one would be typed and confirmed.
    return OnNextModal([text](QWidget* w) {
        auto* dialog = qobject_cast<TAddNode*>(w);
        QVERIFY(dialog);
        if (text.isNull()) {
            dialog->Form()->btnCancel->click();
            return;
        }
        dialog->Form()->edtName->setText(text);
        dialog->Form()->btnOK->click();
    });
}

// Adding a child has no entry in ActionList1, so its action is found by object name. An unknown
// command triggers nothing.
void Trigger(TNodeTreeForm* form, const QString& command)
{
    if (command == u"sibling") form->ActionList1->actNew->trigger();
    else if (command == u"child") form->findChild<QAction*>("dxbbAddSub")->trigger();
    else if (command == u"modify") form->ActionList1->actModify->trigger();
    else if (command == u"delete") form->ActionList1->actDelete->trigger();
}

}  // namespace

class TestTrees : public QObject {
    Q_OBJECT
private slots:
    void loadShowsReachableRowsOnceEvenWithCycles()
    {
        TestAppFolder folder;
        SeedTrees(folder);
        // Row 0 lists itself among the top level and its own children; 8 and 9 point at each
        // other; 10 hangs below a missing row.
        folder.Exec({"insert into Dep(ID,PID,Caption) values (0,0,'环')", "insert into Dep(ID,PID,Caption) values (8,9,'甲'),(9,8,'乙'),(10,99,'孤')"});
        auto form = MakeForm("Dep");
        QStringList ids = NodeIDs(form->cxTreeList1);
        ids.sort();
        // 0 appears once and 8, 9 and 10 never do, so loading skips rows already placed and rows
        // with no path from the top level.
        QCOMPARE(ids, (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"}));
    }

    // The single top-level item is the root row, whose caption comes from TestAppFolder. Its three
    // children are categories 2, 4 and 5 in seeded order, so child(0)->child(0) is category 3.
    void loadBuildsTheTreeDepthFirst()
    {
        TestAppFolder folder;
        SeedTrees(folder);
        auto form = MakeForm("AssetType");
        TreeList* tree = form->cxTreeList1;
        QCOMPARE(tree->NodeCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(tree->NodeText(root, "colCaption"), QStringLiteral("资产分类"));
        QCOMPARE(root->childCount(), 3);
        QCOMPARE(tree->NodeText(root->child(0)->child(0), "colCaption"), QStringLiteral("电脑"));
        QCOMPARE(tree->NodeText(root->child(0)->child(0), "colPID"), QStringLiteral("2"));
        QVERIFY(root->child(0)->isExpanded());
        QVERIFY(tree->isHeaderHidden());
        // The ID columns stay in the model for lookups but are hidden from view along with the
        // header.
        QVERIFY(tree->isColumnHidden(tree->ColumnByName("colID")) && tree->isColumnHidden(tree->ColumnByName("colPID")));
    }

    // Root checks come before the others, and child nodes block deletion before usage does.
    // Category 4 is blocked even though its only asset is disposed. Department 6 holds both an
    // asset and an employee and gets the asset message, so assets are checked first.
    void refusals_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("category root sibling") << "AssetType" << "1" << "sibling" << "不能在根节点下增加同级分类！";
        QTest::newRow("department root sibling") << "Dep" << "1" << "sibling" << "不能在根节点下增加同级分类！";
        QTest::newRow("category root rename") << "AssetType" << "1" << "modify" << "不能修改根节点！";
        QTest::newRow("department root rename") << "Dep" << "1" << "modify" << "不能修改根节点！";
        QTest::newRow("category root delete") << "AssetType" << "1" << "delete" << "不能删除根节点！";
        QTest::newRow("department root delete") << "Dep" << "1" << "delete" << "不能删除根节点！";
        QTest::newRow("category with children") << "AssetType" << "2" << "delete" << "有子节点不能删除！";
        QTest::newRow("department with children") << "Dep" << "2" << "delete" << "有子节点不能删除！";
        QTest::newRow("category of a disposed asset") << "AssetType" << "4" << "delete" << "该资产已入账不能删除！";
        QTest::newRow("department of an asset") << "Dep" << "4" << "delete" << "该部门有资产信息，不能删除！";
        QTest::newRow("department of an employee") << "Dep" << "5" << "delete" << "该部门有员工信息，不能删除！";
        QTest::newRow("department of both: assets checked first") << "Dep" << "6" << "delete" << "该部门有资产信息，不能删除！";
    }
    void refusals()
    {
        QFETCH(QString, table);
        QFETCH(QString, node);
        QFETCH(QString, command);
        QFETCH(QString, message);
        TestAppFolder folder;
        SeedTrees(folder);
        ScriptedPrompts prompts;
        FakeMainWindow mainWindow;
        // This snapshot of every row is compared afterwards to prove the refused command wrote
        // nothing.
        const QString before = folder.Scalar("select group_concat(ID||':'||PID||':'||Caption) from " + table);
        auto form = MakeForm(table);
        const int nodes = NodeIDs(form->cxTreeList1).size();
        form->cxTreeList1->setCurrentItem(FindNode(form->cxTreeList1, node));
        Trigger(form.get(), command);  // no name dialog may open: a refusal comes first
        QCOMPARE(prompts.Texts(), QStringList{message});
        // Every refusal uses the same prompt caption.
        QCOMPARE(prompts.messages[0].caption, QStringLiteral("提示"));
        QCOMPARE(folder.Scalar("select group_concat(ID||':'||PID||':'||Caption) from " + table), before);
        QCOMPARE(NodeIDs(form->cxTreeList1).size(), nodes);
        // No rebuild is requested when nothing changed.
        QCOMPARE(mainWindow.rebuilds, 0);
    }

    void commandsWithoutFocusedNodeDoNothing()
    {
        // Without seeding, the tree holds only the root and nothing is current. Every command and
        // a double-click must stay silent and insert nothing.
        TestAppFolder folder;
        ScriptedPrompts prompts;
        auto form = MakeForm("AssetType");
        QVERIFY(!form->cxTreeList1->currentItem());
        for (const char* command : {"sibling", "child", "modify", "delete"}) Trigger(form.get(), command);
        form->cxTreeList1DblClick();
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(folder.Scalar("select count(*) from AssetType"), QStringLiteral("1"));
    }

    void add_data()
    {
        // parent is the expected PID of the new node: a sibling takes the focused node's parent,
        // and a child takes the focused node itself. rebuilds is 1 for categories and 0 for
        // departments, so only a category change asks the main window to rebuild its tree.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("rebuilds");
        QTest::newRow("category sibling of a first-level node") << "AssetType" << "4" << "sibling" << "1" << 1;
        QTest::newRow("category sibling deeper down") << "AssetType" << "3" << "sibling" << "2" << 1;
        QTest::newRow("category child of the root") << "AssetType" << "1" << "child" << "1" << 1;
        QTest::newRow("category child of a leaf") << "AssetType" << "3" << "child" << "3" << 1;
        QTest::newRow("department sibling") << "Dep" << "2" << "sibling" << "1" << 0;
        QTest::newRow("department child") << "Dep" << "3" << "child" << "3" << 0;
    }
    void add()
    {
        QFETCH(QString, table);
        QFETCH(QString, node);
        QFETCH(QString, command);
        QFETCH(QString, parent);
        QFETCH(int, rebuilds);
        TestAppFolder folder;
        SeedTrees(folder);
        // Row 40 hangs below missing 99 and is never shown. The new ID 41 proves that the next ID
        // is taken from the whole table, not from the loaded nodes.
        folder.Exec({"insert into " + table + "(ID,PID,Caption) values (40,99,'孤')"});  // the largest ID is no node
        ScriptedPrompts prompts;
        FakeMainWindow mainWindow;
        auto form = MakeForm(table);
        TreeList* tree = form->cxTreeList1;
        tree->setCurrentItem(FindNode(tree, node));
        // answer must stay alive until Trigger returns, since the name dialog opens inside it.
        auto answer = AnswerNodeName("  新'节点  ");
        Trigger(form.get(), command);

        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.Texts().join('|')));
        // The stored caption is trimmed and keeps its quote.
        QCOMPARE(folder.Scalar("select ID||':'||PID||':'||Caption from " + table + " where ID=41"), QStringLiteral("41:") + parent + ":新'节点");
        QTreeWidgetItem* added = tree->currentItem();
        QCOMPARE(tree->NodeText(added, "colID"), QStringLiteral("41"));
        QCOMPARE(tree->NodeText(added, "colPID"), parent);
        QCOMPARE(tree->NodeText(added, "colCaption"), QStringLiteral("新'节点"));
        QCOMPARE(tree->NodeText(added->parent(), "colID"), parent);
        // The new node becomes current and is appended as the last child of its parent.
        QCOMPARE(added->parent()->indexOfChild(added), added->parent()->childCount() - 1);
        QCOMPARE(mainWindow.rebuilds, rebuilds);
    }

    void addCancelledOrFailedChangesNothing_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("name dialog cancelled") << false;
        QTest::newRow("insert refused") << true;
    }
    void addCancelledOrFailedChangesNothing()
    {
        QFETCH(bool, fail);
        TestAppFolder folder;
        SeedTrees(folder);
        ScriptedPrompts prompts;
        FakeMainWindow mainWindow;
        auto form = MakeForm("AssetType");
        form->cxTreeList1->setCurrentItem(FindNode(form->cxTreeList1, "2"));
        // The trigger is created after the form has loaded, so only the insert made by the command
        // fails.
        if (fail) folder.Exec("create trigger refuse before insert on AssetType begin select raise(abort, '拒绝'); end");
        auto answer = AnswerNodeName(fail ? QString("新分类") : QString());
        Trigger(form.get(), "child");
        QCOMPARE(prompts.Texts(), fail ? QStringList{"SQL 提交错误！( 拒绝 )"} : QStringList{});
        QCOMPARE(folder.Scalar("select count(*) from AssetType"), QStringLiteral("5"));
        QCOMPARE(NodeIDs(form->cxTreeList1).size(), 5);
        // Focus stays on category 2 when nothing was added.
        QCOMPARE(form->cxTreeList1->NodeText(form->cxTreeList1->currentItem(), "colID"), QStringLiteral("2"));
        QCOMPARE(mainWindow.rebuilds, 0);
    }

    void rename_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // typed is what is entered in the dialog and stored is the caption expected afterwards in
        // both the table and the tree. Category 5 is first renamed to 'car', so typing CAR
        // differing only in letter case leaves 'car' unchanged. A null typed cancels the dialog.
        QTest::newRow("category renamed, trimmed, quote kept") << "AssetType" << "5" << " O'Brien 车 " << "O'Brien 车";
        QTest::newRow("department renamed") << "Dep" << "7" << "总务" << "总务";
        QTest::newRow("other letter case writes nothing") << "AssetType" << "5" << "CAR" << "car";
        QTest::newRow("cancelled") << "Dep" << "7" << QString() << "后勤";
    }
    void rename()
    {
        QFETCH(QString, table);
        QFETCH(QString, node);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestAppFolder folder;
        SeedTrees(folder);
        // Applied in every row, but only the case-only row reads category 5.
        folder.Exec("update AssetType set Caption='car' where ID=5");
        ScriptedPrompts prompts;
        FakeMainWindow mainWindow;
        auto form = MakeForm(table);
        QTreeWidgetItem* item = FindNode(form->cxTreeList1, node);
        form->cxTreeList1->setCurrentItem(item);
        QString shownOldName;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TAddNode*>(w);
            shownOldName = dialog->Form()->edtName->text();
            if (typed.isNull()) return dialog->Form()->btnCancel->click();
            dialog->Form()->edtName->setText(typed);
            dialog->Form()->btnOK->click();
        });
        const QString before = form->cxTreeList1->NodeText(item, "colCaption");
        Trigger(form.get(), "modify");
        // The rename dialog opens prefilled with the node's current caption.
        QCOMPARE(shownOldName, before);
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(folder.Scalar("select Caption from " + table + " where ID=" + node), stored);
        QCOMPARE(form->cxTreeList1->NodeText(item, "colCaption"), stored);
        QCOMPARE(mainWindow.rebuilds, 0);
    }

    void remove_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("confirm");
        // The question embeds the node's caption in brackets and names which kind of tree it
        // belongs to.
        QTest::newRow("category confirmed") << "AssetType" << "5" << "确定要删除名称为【车辆】的资产分类吗" << true;
        QTest::newRow("category cancelled") << "AssetType" << "5" << "确定要删除名称为【车辆】的资产分类吗" << false;
        QTest::newRow("department confirmed") << "Dep" << "3" << "确定要删除名称为【会计组】的部门吗" << true;
    }
    void remove()
    {
        QFETCH(QString, table);
        QFETCH(QString, node);
        QFETCH(QString, question);
        QFETCH(bool, confirm);
        TestAppFolder folder;
        SeedTrees(folder);
        ScriptedPrompts prompts;
        prompts.answers.push_back(confirm ? Prompts::Ok : Prompts::Cancel);
        auto form = MakeForm(table);
        form->cxTreeList1->setCurrentItem(FindNode(form->cxTreeList1, node));
        Trigger(form.get(), "delete");
        QCOMPARE(prompts.Texts(), QStringList{question});
        // The confirmation offers both Ok and Cancel.
        QCOMPARE(prompts.messages[0].buttons, int(Prompts::Ok | Prompts::Cancel));
        QCOMPARE(folder.Scalar("select count(*) from " + table + " where ID=" + node), confirm ? QStringLiteral("0") : QStringLiteral("1"));
        // A confirmed delete removes the item from the tree as well as the row.
        QCOMPARE(FindNode(form->cxTreeList1, node) == nullptr, confirm);
    }

    // 会计组 (ID 3, without assets or employees) named by each movement column of a department.
    void departmentNamedByMovementsIsKept_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::newRow("borrowing department") << "insert into LendAsset(zcID,borrowDepID) values(2,3)";
        QTest::newRow("department before a transfer") << "insert into MoveAsset(zcID,zcDepID,NowDepID) values(2,3,0)";
        QTest::newRow("department after a transfer") << "insert into MoveAsset(zcID,zcDepID,NowDepID) values(2,0,3)";
    }
    void departmentNamedByMovementsIsKept()
    {
        QFETCH(QString, reference);
        TestAppFolder folder;
        SeedTrees(folder);
        folder.Exec(reference);
        ScriptedPrompts prompts;
        auto form = MakeForm("Dep");
        form->cxTreeList1->setCurrentItem(FindNode(form->cxTreeList1, "3"));
        Trigger(form.get(), "delete");
        // Movement references get their own message, distinct from the asset and employee
        // refusals.
        QCOMPARE(prompts.Texts(), QStringList{"该部门已被使用，不能删除！"});
        QCOMPARE(folder.Scalar("select count(*) from Dep where ID=3"), QStringLiteral("1"));
        QVERIFY(FindNode(form->cxTreeList1, "3"));
    }

    void pickers_data()
    {
        // action "root" double-clicks the top-level item. That pick is refused with a message that
        // differs between the two forms, and the form stays open until closed. On every row that
        // picks nothing, both pickers write "0" and an empty caption over the caller's values.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("category picked") << "AssetType" << "pick" << true << "3" << "电脑" << "";
        QTest::newRow("department picked") << "Dep" << "pick" << true << "5" << "仓库" << "";
        QTest::newRow("category root refused, then closed") << "AssetType" << "root" << false << "0" << "" << "不能选根节点";
        QTest::newRow("department root refused, then closed") << "Dep" << "root" << false << "0" << "" << "不能选择根节点！";
        QTest::newRow("category closed") << "AssetType" << "close" << false << "0" << "" << "";
        QTest::newRow("department window closed") << "Dep" << "reject" << false << "0" << "" << "";
    }
    void pickers()
    {
        QFETCH(QString, table);
        QFETCH(QString, action);
        QFETCH(bool, picked);
        QFETCH(QString, id);
        QFETCH(QString, caption);
        QFETCH(QString, refusal);
        TestAppFolder folder;
        SeedTrees(folder);
        ScriptedPrompts prompts;
        QString title;
        bool stayedOpen = false;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TNodeTreeForm*>(w);
            QVERIFY(form);
            title = form->windowTitle();
            TreeList* tree = form->cxTreeList1;
            if (action == u"close") return form->ActionList1->actClose->trigger();
            if (action == u"reject") return form->reject();
            QTreeWidgetItem* node = action == u"root" ? tree->topLevelItem(0) : FindNode(tree, id);
            // Scrolling first makes visualItemRect valid, so the double-click lands on the node.
            tree->scrollToItem(node);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
            if (action == u"root") {
                stayedOpen = form->isVisible();
                form->ActionList1->actClose->trigger();
            }
        });
        // The presets match no expected output, which shows the pickers overwrite them even when
        // nothing is picked.
        QString pickedID = "7", pickedCaption = "来电";
        const bool result = table == u"AssetType" ? TAssetType::PickAssetType(pickedID, pickedCaption)
                                                  : TDepInfo::PickDepartment(pickedID, pickedCaption);
        QCOMPARE(result, picked);
        QCOMPARE(pickedID, id);
        QCOMPARE(pickedCaption, caption);
        QCOMPARE(title, table == u"AssetType" ? QStringLiteral("资产分类【提示：双击某一项目资产分类即可选中】") : QStringLiteral("部门管理"));
        QCOMPARE(prompts.Texts(), refusal.isEmpty() ? QStringList{} : QStringList{refusal});
        QCOMPARE(stayedOpen, action == u"root");
    }

    // Opened through ShowAssetTypes for maintenance, a double-click on a node neither closes the
    // form nor prompts.
    void doubleClickInMaintenanceDoesNotPick()
    {
        TestAppFolder folder;
        SeedTrees(folder);
        ScriptedPrompts prompts;
        bool stillOpen = false;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TNodeTreeForm*>(w);
            form->cxTreeList1->setCurrentItem(FindNode(form->cxTreeList1, "3"));
            form->cxTreeList1DblClick();
            stillOpen = form->isVisible();
            form->close();
        });
        TAssetType::ShowAssetTypes();
        QVERIFY(stillOpen);
        QVERIFY(prompts.messages.isEmpty());
    }

    void inputNodeName_data()
    {
        // mode 0 opens for a new node with an empty edit, and mode 1 opens for a rename prefilled
        // with the old name. kind chooses the window caption and the blank-name refusal. Label1
        // shows the same text for both kinds.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("emptyRefusal");
        QTest::newRow("new category") << 0 << 0 << "分类" << "资产分类不能为空！";
        QTest::newRow("rename department") << 1 << 1 << "部门" << "部门不能为空！";
    }
    void inputNodeName()
    {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, emptyRefusal);
        ScriptedPrompts prompts;
        QString shownCaption, shownText;
        bool openAfterBlank = false;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TAddNode*>(w);
            shownCaption = dialog->windowTitle();
            shownText = dialog->Form()->edtName->text();
            QCOMPARE(dialog->Form()->Label1->text(), QStringLiteral("资产分类"));
            // A name of spaces alone is refused and the dialog stays open.
            dialog->Form()->edtName->setText("   ");
            dialog->Form()->btnOK->click();
            openAfterBlank = dialog->isVisible();
            dialog->Form()->edtName->setText(" 新名 ");
            QTest::keyClick(dialog->Form()->edtName, Qt::Key_Return);  // Enter is "确定"
        });
        QString name = "残留";
        TAddNode::InputNodeName(mode, "旧名", kind, name);
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownText, mode == 1 ? QStringLiteral("旧名") : QString());
        QVERIFY(openAfterBlank);
        QCOMPARE(prompts.Texts(), QStringList{emptyRefusal});
        // The result is trimmed and replaces the caller's preset.
        QCOMPARE(name, QStringLiteral("新名"));
    }

    void inputNodeNameCancelledGivesEmpty()
    {
        // Escape cancels even though text was typed, and the caller's preset name is cleared to
        // empty.
        auto watch = OnNextModal([](QWidget* w) {
            auto* dialog = qobject_cast<TAddNode*>(w);
            dialog->Form()->edtName->setText("不要");
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QString name = "残留";
        TAddNode::InputNodeName(1, "旧名", 0, name);
        QVERIFY(name.isEmpty());
    }
};

QTEST_MAIN(TestTrees)
#include "tst_trees.moc"
