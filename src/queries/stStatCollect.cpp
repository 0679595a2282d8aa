/*
 * Builds the tree of stored query definitions and the window that shows one query form per leaf
 * definition. DefinitionTree fills a TreeList from table SearchMain. The top-level rows come from
 * the caller's query, and every other row is attached in memory below the node whose id equals its
 * parentId. Hidden columns keep the id, parent id and SQL for later lookups. TfrmStampCollect
 * loads that tree when it is built; on each change of the current node it creates that node's form
 * once, keeps it in the node's data and in the page stack, and shows it. When the window is
 * destroyed, each form's filter-grid layout is written to its ini file.
 */
#include "stStatCollect.h"
#include "ui_stStatCollect.h"
#include "stStatCustom.h"
#include "stStatView.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ImageLists.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridRow.h"
#include "platform/text/PlainText.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <QSignalBlocker>
#include <QToolBar>
#include <stdexcept>
#include <vector>
#include <QScopeGuard>

// ---- the definition tree

namespace DefinitionTree {

namespace {

// One SearchMain row as text, with control characters trimmed; sql stays empty for the top-level
// rows that Load reads from TopSQL.
struct Row {
    QString desc, id, parentId, sql;
};

// Cells are addressed by the column names that AddColumns gives, not by position.
void SetNode(TreeList* tree, QTreeWidgetItem* node, const Row& row)
{
    tree->SetNodeText(node, QStringLiteral("colDesc"), row.desc);
    tree->SetNodeText(node, QStringLiteral("colNodeId"), row.id);
    tree->SetNodeText(node, QStringLiteral("colParentId"), row.parentId);
    tree->SetNodeText(node, QStringLiteral("colSQL"), row.sql);
}

// Fields read here and ids read back by NodeId are trimmed the same way, so the parentId == id
// test in AddChildNodes compares like with like.
QString Trimmed(Query& query, const char* field) { return PlainText::TrimControls(query.FieldByName(QString::fromLatin1(field)).AsString()); }

// Each node scans all rows for its children, then each child does the same. A row already on
// the path from the top is not added again, so no chain of parents makes the walk endless.
void AddChildNodes(TreeList* tree, QTreeWidgetItem* node, const std::vector<Row>& rows, QSet<QString> path)
{
    // Ids are compared as text: a row with iParentId "12" attaches below the node with id "12" but
    // not below one with id "012".
    const QString id = NodeId(tree, node);
    // path is a copy for each call, so it holds only this node's ancestors and itself; siblings
    // never block each other.
    path.insert(id);
    for (const Row& row : rows)
        if (row.parentId == id && !path.contains(row.id)) SetNode(tree, tree->AddNode(node), row);
    // Children are recursed into only after this level is complete, and each recursion scans all
    // rows again, one scan per node.
    for (int i = 0; i < node->childCount(); ++i) AddChildNodes(tree, node->child(i), rows, path);
}

}  // namespace

// Only colDesc is shown and stretched; the other three columns are hidden and act as storage for
// NodeId, the parent id and the SQL.
void AddColumns(TreeList* Tree)
{
    const int desc = Tree->AddColumn(QStringLiteral("colDesc"), QString());
    Tree->AddColumn(QStringLiteral("colNodeId"), QString(), false);
    Tree->AddColumn(QStringLiteral("colParentId"), QString(), false);
    Tree->AddColumn(QStringLiteral("colSQL"), QString(), false);
    Tree->header()->hide();
    Tree->header()->setStretchLastSection(false);
    Tree->header()->setSectionResizeMode(desc, QHeaderView::Stretch);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void Load(TreeList* Tree, Query& Query, const QString& TopSQL)
{
    // While the tree is rebuilt, currentItemChanged is blocked, so the windows' handlers
    // (OpenQueryNode, LoadParams) never see half-built nodes.
    const QSignalBlocker blocker(Tree);
    Tree->BeginUpdate();
    // The guard ends the update even when a query throws, so the tree is not left frozen.
    const auto endUpdate = qScopeGuard([Tree] { Tree->EndUpdate(); });
    Tree->ClearNodes();
    OpenQuery(Query, TopSQL);
    for (; !Query.Eof(); Query.Next())
        SetNode(Tree, Tree->AddNode(), {Trimmed(Query, "cDesc"), Trimmed(Query, "id"), Trimmed(Query, "iParentId"), {}});
    // The whole table is read once into rows; children are then matched from this copy rather than
    // by one query per node.
    OpenQuery(Query, QStringLiteral("select id, iParentId, cDesc, cSQL from SearchMain"));
    std::vector<Row> rows;
    for (; !Query.Eof(); Query.Next())
        rows.push_back({Trimmed(Query, "cDesc"), Trimmed(Query, "id"), Trimmed(Query, "iParentId"), Trimmed(Query, "cSQL")});
    // Each top-level node starts with an empty path; AddChildNodes adds the node's own id to it.
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) AddChildNodes(Tree, Tree->topLevelItem(i), rows, {});
    Tree->expandAll();
}

// Callers convert the result with toLongLong, which gives 0 for an empty or non-numeric id.
QString NodeId(const TreeList* Tree, const QTreeWidgetItem* Node)
{
    return PlainText::TrimControls(Tree->NodeText(Node, QStringLiteral("colNodeId")));
}

}  // namespace DefinitionTree

// ---- the window

namespace {
// In column 0, this role holds the node's form as a QObject pointer; NodeForm reads it back with
// qobject_cast.
constexpr int FormRole = Qt::UserRole + 1;  // a node's query form
}

TfrmStampCollect::TfrmStampCollect(QWidget* parent) : QDialog(parent), qryView(&DM->AdoConn), ui(std::make_unique<Ui::TfrmStampCollect>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    btnCustom = ui->barCommon->addAction(ImageLists::Common(72), QStringLiteral("自定义"));
    btnCustom->setObjectName(QStringLiteral("btnCustom"));
    btnClose = ui->barCommon->addAction(ImageLists::Common(17), QStringLiteral("关闭"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    ui->pnlCaption->setText(QStringLiteral(" "));  // a blank-only text does not survive the .ui file
    ui->PanelPrepare->setBackgroundRole(QPalette::Base);
    ui->splMain->setStretchFactor(1, 1);
    ui->splMain->setSizes({220, 780});

    tlViewer = ui->tlViewer;
    DefinitionTree::AddColumns(tlViewer);
    tlViewer->SetNodeImageProvider(&TfrmStampCollect::tlViewerGetNodeImageIndex);

    GuardedConnect(btnCustom, &QAction::triggered, this, &TfrmStampCollect::btnCustomClick);
    GuardedConnect(btnClose, &QAction::triggered, this, &TfrmStampCollect::btnCloseClick);
    GuardedConnect(tlViewer, &QTreeWidget::currentItemChanged, this, &TfrmStampCollect::tlViewerFocusedNodeChanged);
    // FormCreate runs after all widgets and connections are in place; Load blocks the tree's
    // signals, so filling the tree opens no query form.
    FormCreate();
}

TfrmStampCollect::~TfrmStampCollect()
{
    Guarded([this] { FormDestroy(); });
}

void TfrmStampCollect::FormCreate()
{
    qryView.SetConnection(&DM->AdoConn);
    LoadViewTree();
    btnCustom->setVisible(false);
}

void TfrmStampCollect::LoadViewTree()
{
    // Top-level definitions are those with parent id 0, the value the designer's AddRootView
    // inserts.
    DefinitionTree::Load(tlViewer, qryView, QStringLiteral("select id, iParentId, cDesc from SearchMain a  where a.iParentID= 0"));
}

// Level-0 nodes show image 6; every deeper node shows image 31.
int TfrmStampCollect::tlViewerGetNodeImageIndex(QTreeWidgetItem* Node) { return TreeList::Level(Node) == 0 ? 6 : 31; }

TfrmSearchEmbForm* TfrmStampCollect::NodeForm(const QTreeWidgetItem* Node)
{
    // A node without a form holds an invalid QVariant, whose value is a null pointer, so the
    // result is nullptr.
    return qobject_cast<TfrmSearchEmbForm*>(Node->data(0, FormRole).value<QObject*>());
}

QList<TfrmSearchEmbForm*> TfrmStampCollect::QueryForms() const
{
    QList<TfrmSearchEmbForm*> forms;
    for (int i = 0; i < ui->stkForms->count(); ++i)
        if (auto* form = qobject_cast<TfrmSearchEmbForm*>(ui->stkForms->widget(i))) forms << form;
    return forms;
}

void TfrmStampCollect::tlViewerFocusedNodeChanged() { OpenQueryNode(); }

// Only a leaf below the top level opens a query form.
void TfrmStampCollect::OpenQueryNode()
{
    QTreeWidgetItem* node = tlViewer->currentItem();
    // Returns at once for no current item, a top-level node or a node with children; for example,
    // a level-1 node with level-2 children shows no form.
    if (!node || !node->parent() || node->childCount() > 0) return;
    const QString id = DefinitionTree::NodeId(tlViewer, node);
    // The hourglass covers form creation, which runs the parameter query and each combo row's item
    // query.
    HourGlass hourGlass;
    TfrmSearchEmbForm* form = NodeForm(node);
    // The form is built only on first focus; later focus reuses the one stored on the node.
    if (!form) form = CreateQueryForm(node, id);
    ShowQueryForm(form);
    // The caption reads "parent - leaf", built from both nodes' colDesc.
    ui->pnlCaption->setText(tlViewer->NodeText(node->parent(), QStringLiteral("colDesc")) + QStringLiteral(" - ") +
                            tlViewer->NodeText(node, QStringLiteral("colDesc")));
}

// A form that fails to build is dropped: the node keeps no form.
TfrmSearchEmbForm* TfrmStampCollect::CreateQueryForm(QTreeWidgetItem* Node, const QString& Id)
{
    const QString className = TfrmSearchEmbForm::ClassName();
    // The unique_ptr deletes the new widget if the cast fails or BuildParamRows throws.
    std::unique_ptr<QWidget> widget(FormRegistry::Create(className, this));
    auto* form = qobject_cast<TfrmSearchEmbForm*>(widget.get());
    if (!form) throw std::runtime_error(QStringLiteral("类“%1”不是查询窗体。").arg(className).toStdString());
    // The object name is the class name without its first character, followed by the id;
    // LayoutFileName builds the form's ini file name from it.
    form->setObjectName(className.mid(1) + Id);
    // The stored SQL comes from the hidden colSQL column; an empty one is refused only when the
    // query is run, by CheckDateRanges.
    form->BaseSQL = PlainText::TrimControls(tlViewer->NodeText(Node, QStringLiteral("colSQL")));
    form->BuildParamRows(Id);
    // Ownership is released only after building succeeded, and only then does the node store the
    // pointer, so a failed form leaves no dangling data.
    widget.release();
    Node->setData(0, FormRole, QVariant::fromValue<QObject*>(form));
    return form;
}

void TfrmStampCollect::ShowQueryForm(TfrmSearchEmbForm* QueryForm)
{
    // The indexOf test keeps a form from being added to the stack twice on later focus.
    if (ui->stkForms->indexOf(QueryForm) < 0) ui->stkForms->addWidget(QueryForm);
    ui->stkForms->setCurrentWidget(QueryForm);
    // FormShow restores the filter layout only on its first call, so refocusing a node keeps the
    // user's changes.
    QueryForm->FormShow(this);
}

// Every form's layout is tried; the first failure is reported once.
void TfrmStampCollect::FormDestroy()
{
    HourGlass hourGlass;
    QString failure;
    // Failures are caught per form, so every remaining layout is still stored.
    for (TfrmSearchEmbForm* form : QueryForms()) {
        try {
            form->vgWhere->StoreToIniFile(form->LayoutFileName());
        } catch (const std::exception& e) {
            if (failure.isEmpty()) failure = QString::fromUtf8(e.what());
        }
    }
    if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
}

void TfrmStampCollect::btnCustomClick() { TfrmstStatCustom::ShowStatCustom(); }

void TfrmStampCollect::btnCloseClick() { close(); }

// Esc does not close the window: only "关闭" and the close box do.
void TfrmStampCollect::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void TfrmStampCollect::ShowStampCollect()
{
    auto form = std::make_unique<TfrmStampCollect>();
    // exec runs modally; the unique_ptr then deletes the window, whose destructor stores the
    // layouts.
    form->exec();
}
