/*
 * Shared base of the category and department tree windows, steered by a TNodeTreeKind. The kind
 * names the table, the name-dialog kind, the Asset column that blocks deletion, the messages and
 * two flags. A subclass calls SetUpForm once with its tree and add-child action; this lays out the
 * columns, turns the new button into an add sub-menu and binds the actions. FormShow then reads
 * the whole table into the tree by following PID links down from PID 0. Add, rename and delete
 * write to the table first and change the tree node only on success, so the tree follows the table
 * without a reload. In pick mode a double-click on a non-root node stores its ID and caption and
 * accepts.
 */
#include "uNodeTreeForm.h"
#include "uInUse.h"
#include "uAddNode.h"
#include "core/uCommon.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageLists.h"
#include "platform/widgets/TreeList.h"
#include <QMouseEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QScopeGuard>

// qryPublic is used only to read the new ID after an insert.
TNodeTreeForm::TNodeTreeForm(const TNodeTreeKind& kind, QWidget* parent)
    : TBaseEditForm(parent), qryPublic(&DM->AdoConn), kind_(kind)
{
}

// Static, so the employee form can give its department tree the same three columns and images
// without the rest of this form; only colCaption shows, hence the hidden header.
void TNodeTreeForm::SetUpTreeList(TreeList* tree)
{
    tree->AddColumn(QStringLiteral("colCaption"), QString());
    tree->AddColumn(QStringLiteral("colPID"), QString(), false);
    tree->AddColumn(QStringLiteral("colID"), QString(), false);
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->SetNodeImageProvider(&TNodeTreeForm::cxTreeList1GetNodeImageIndex);
}

QMenu* TNodeTreeForm::SetUpForm(TreeList* tree, const QString& subMenuCaption, const QString& siblingCaption,
                                QAction* addChild)
{
    cxTreeList1 = tree;
    SetUpTreeList(tree);
    // Double-clicks arrive on the viewport, not on the tree widget, so the filter is installed
    // there and eventFilter compares against the viewport.
    tree->viewport()->installEventFilter(this);  // cxTreeList1DblClick

    // The new button of the base form gives way to the add sub-menu; the new-sibling item of the
    // sub-menu is the action actNew itself.
    QAction* actNew = ActionList1->actNew;
    // actNew leaves the bar but is kept: it becomes the first item of the sub-menu, with
    // siblingCaption as its text.
    dxBarManager1Bar->removeAction(actNew);
    dxbbNew = nullptr;
    ActionList1->actPrint->setVisible(false);
    actNew->setText(siblingCaption);

    auto* menu = new QMenu(subMenuCaption, this);
    menu->setObjectName(QStringLiteral("dxbbSubAddMenu"));
    menu->setIcon(ImageLists::Common(45));
    menu->addAction(actNew);
    menu->addAction(addChild);
    auto* dxbbSubAdd = new QToolButton(dxBarManager1Bar);
    dxbbSubAdd->setObjectName(QStringLiteral("dxbbSubAdd"));
    dxbbSubAdd->setText(subMenuCaption);
    dxbbSubAdd->setIcon(menu->icon());
    dxbbSubAdd->setMenu(menu);
    // InstantPopup opens the menu on any click, because the button has no action of its own.
    dxbbSubAdd->setPopupMode(QToolButton::InstantPopup);
    dxbbSubAdd->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Inserted on the bar in front of the modify action.
    dxBarManager1Bar->insertWidget(ActionList1->actModify, dxbbSubAdd);

    // All four actions run this form's handlers, including actNew, which now sits in the sub-menu.
    TActionList::Bind(actNew, [this] { actNewExecute(); });
    TActionList::Bind(ActionList1->actModify, [this] { actModifyExecute(); });
    TActionList::Bind(ActionList1->actDelete, [this] { actDeleteExecute(); });
    TActionList::Bind(ActionList1->actClose, [this] { actCloseExecute(); });
    return menu;
}

void TNodeTreeForm::FormShow()
{
    LoadTree(cxTreeList1, kind_.Table);
    cxTreeList1->expandAll();
}

void TNodeTreeForm::LoadTree(TreeList* tree, const QString& table)
{
    // Signals are blocked and painting paused during the rebuild; the scope guard ends the update
    // even if a query throws.
    const QSignalBlocker blocker(tree);
    tree->BeginUpdate();
    const auto endUpdate = qScopeGuard([tree] { tree->EndUpdate(); });
    tree->ClearNodes();
    // placed holds every ID already in the tree; a row whose ID was placed before is skipped, so
    // each ID appears once.
    QSet<QString> placed;
    LoadNodes(tree, table, nullptr, placed);
}

void TNodeTreeForm::LoadNodes(TreeList* tree, const QString& table, QTreeWidgetItem* node, QSet<QString>& placed)
{
    // The top level is the rows with PID 0, and below a node come the rows whose PID is its colID.
    // Example: rows (ID 1, PID 0), (2, 1), (3, 1) give node 1 with children 2 and 3.
    const QString sql = node ? QStringLiteral("select * from %1 where PID=").arg(table) + tree->NodeText(node, QStringLiteral("colID"))
                             : QStringLiteral("select * From %1 where PID= 0 ").arg(table);
    // Each level opens its own Query, because the recursion below runs while this one is still
    // being read.
    Query query(&DM->AdoConn);
    query.SetSQL(sql);
    query.Open();
    for (; !query.Eof(); query.Next()) {
        const QString id = query.FieldByName(QStringLiteral("ID")).AsString();
        if (placed.contains(id)) continue;
        placed.insert(id);
        QTreeWidgetItem* child = tree->AddNode(node);
        tree->SetNodeText(child, QStringLiteral("colID"), id);
        tree->SetNodeText(child, QStringLiteral("colPID"), query.FieldByName(QStringLiteral("PID")).AsString());
        tree->SetNodeText(child, QStringLiteral("colCaption"), query.FieldByName(QStringLiteral("Caption")).AsString());
        // Depth first: a node's whole subtree is loaded before its next sibling.
        LoadNodes(tree, table, child, placed);
    }
}

// A top-level node counts as root; a null node does not.
bool TNodeTreeForm::IsRoot(const QTreeWidgetItem* node) { return node && !node->parent(); }

// The image alternates by level: even levels get one index and odd levels another.
int TNodeTreeForm::cxTreeList1GetNodeImageIndex(QTreeWidgetItem* node) { return TreeList::Level(node) % 2 == 0 ? 28 : 95; }

QString TNodeTreeForm::ID(const QTreeWidgetItem* node) const { return cxTreeList1->NodeText(node, QStringLiteral("colID")); }
QString TNodeTreeForm::Caption(const QTreeWidgetItem* node) const
{
    return cxTreeList1->NodeText(node, QStringLiteral("colCaption"));
}

void TNodeTreeForm::actNewExecute()
{
    QTreeWidgetItem* node = cxTreeList1->currentItem();
    if (!node) return;
    if (IsRoot(node)) {
        ShowMsg(QStringLiteral("不能在根节点下增加同级分类！"), 0);
        return;
    }
    // A sibling gets the focused node's PID and is placed under the same parent item.
    AddNode(node->parent(), cxTreeList1->NodeText(node, QStringLiteral("colPID")));
}

void TNodeTreeForm::AddChildNode()
{
    QTreeWidgetItem* node = cxTreeList1->currentItem();
    if (!node) return;
    // A child gets the focused node's ID as its PID; the root may take children.
    AddNode(node, ID(node));
}

void TNodeTreeForm::AddNode(QTreeWidgetItem* parent, const QString& PID)
{
    QString name;
    TAddNode::InputNodeName(0, QString(), kind_.Kind, name);
    // An empty name means the dialog was cancelled, because OK refuses blank names.
    if (name.isEmpty()) return;
    if (!ExecSQL(QStringLiteral("Insert into %1(PID,Caption) select ").arg(kind_.Table) + PID + u',' + SqlText::QuotedTrimmed(name)))
        return;
    // The new row's ID is taken as the table's largest ID after the insert.
    OpenQuery(qryPublic, QStringLiteral("select max(ID) from %1 ").arg(kind_.Table));
    const QString newID = qryPublic.Fields(0).AsString();

    QTreeWidgetItem* node = cxTreeList1->AddNode(parent);
    cxTreeList1->SetNodeText(node, QStringLiteral("colID"), newID);
    cxTreeList1->SetNodeText(node, QStringLiteral("colPID"), PID);
    cxTreeList1->SetNodeText(node, QStringLiteral("colCaption"), name);
    // The parent is expanded so the new node is visible; top-level nodes have no parent.
    if (parent) parent->setExpanded(true);
    cxTreeList1->setCurrentItem(node);

    // Runs only when the kind asks for it and a main window is registered.
    if (kind_.RebuildMainTree)
        if (IMainFunction* mainWindow = GetMainFunction()) mainWindow->RebuildTree();
}

void TNodeTreeForm::actModifyExecute()
{
    QTreeWidgetItem* node = cxTreeList1->currentItem();
    if (!node) return;
    if (IsRoot(node)) {
        ShowMsg(QStringLiteral("不能修改根节点！"), 0);
        return;
    }
    QString name;
    TAddNode::InputNodeName(1, Caption(node), kind_.Kind, name);
    if (name.isEmpty()) return;
    // An unchanged name or one that differs only in letter case writes nothing.
    if (name.compare(Caption(node), Qt::CaseInsensitive) == 0) return;
    // The node's caption changes only after the update succeeded.
    if (ExecSQL(QStringLiteral("update %1 set Caption =").arg(kind_.Table) + SqlText::QuotedTrimmed(name) + QStringLiteral(" where ID=") + ID(node)))
        cxTreeList1->SetNodeText(node, QStringLiteral("colCaption"), name);
}

void TNodeTreeForm::actDeleteExecute()
{
    QTreeWidgetItem* node = cxTreeList1->currentItem();
    if (!node) return;
    if (IsRoot(node)) {
        ShowMsg(QStringLiteral("不能删除根节点！"), 0);
        return;
    }
    // Only leaves are deleted, so a parent must be emptied first.
    if (node->childCount() > 0) {
        ShowMsg(QStringLiteral("有子节点不能删除！"), 0);
        return;
    }
    const QString id = ID(node);
    // The refusals go in order: assets through the kind's column, then employees and movements
    // when the kind asks for them, then the confirmation.
    if (RecordExists(QStringLiteral("select * from Asset where %1=").arg(kind_.InUseColumn) + id)) {
        ShowMsg(kind_.InUseRefusal, 0);
        return;
    }
    // The employee form lists only employees of existing departments, while every movement
    // dialog still offers them: a department keeps its row while anyone belongs to it.
    if (kind_.RefuseWithEmployees && RecordExists(QStringLiteral("select * from Employee where DepID=") + id)) {
        ShowMsg(QStringLiteral("该部门有员工信息，不能删除！"), 0);
        return;
    }
    if (kind_.RefuseWithEmployees && DepartmentInMovements(id)) {
        ShowMsg(QStringLiteral("该部门已被使用，不能删除！"), 0);
        return;
    }
    if (!ShowMsg(QStringLiteral("确定要删除名称为【") + Caption(node) + QStringLiteral("】的") + kind_.DeleteNoun + QStringLiteral("吗"), 1))
        return;
    // Deleting the item also removes it from the tree, and this happens only once the row is gone.
    if (ExecSQL(QStringLiteral("delete From %1 where ID=").arg(kind_.Table) + id)) delete node;
}

void TNodeTreeForm::actCloseExecute() { close(); }

void TNodeTreeForm::cxTreeList1DblClick()
{
    QTreeWidgetItem* node = cxTreeList1->currentItem();
    // Outside pick mode a double-click does nothing.
    if (!PickMode || !node) return;
    if (IsRoot(node)) {
        ShowMsg(kind_.RootPickRefusal, 0);
        return;
    }
    PickedID = ID(node);
    PickedCaption = Caption(node);
    accept();
}

bool TNodeTreeForm::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click anywhere in the tree acts on the focused node. The press before it has
    // normally moved the focus to the node under the mouse; a double-click that arrives without
    // that press moves it here.
    if (cxTreeList1 && watched == cxTreeList1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (QTreeWidgetItem* item = cxTreeList1->itemAt(mouse->position().toPoint())) cxTreeList1->setCurrentItem(item);
        Guarded([this] { cxTreeList1DblClick(); });
    }
    // The event is not consumed, so the tree still gets its own double-click handling.
    return TBaseEditForm::eventFilter(watched, event);
}
