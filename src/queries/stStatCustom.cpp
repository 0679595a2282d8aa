/*
 * Implements the designer that edits the SearchMain definitions and their SearchParam filter
 * parameters. It loads the same DefinitionTree as the query window. Each change of the current
 * definition reloads that definition's parameter list and SQL through LoadParams. Every edit first
 * runs its SQL and changes the trees only when ExecSQL or ExecSQLList reports success, so a failed
 * statement leaves the display as it was. New rows take their id from MaxID, read right after the
 * insert. A key filter on the parameter-name field drops characters outside the allowed set.
 */
#include "stStatCustom.h"
#include "ui_stStatCustom.h"
#include "stStatCollect.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/SqlText.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageLists.h"
#include "platform/widgets/TreeList.h"
#include "platform/text/PlainText.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// This registration lets FormRegistry create the designer from its class name, the same way the
// query window creates its query forms.
const FormRegistry::Registration registration(TfrmstStatCustom::ClassName(),
                                              [](QWidget* owner) -> QWidget* { return new TfrmstStatCustom(owner); });

// A parameter of this type is the only one that needs and stores an item SQL; see CheckItemSQL and
// AddViewParam.
const QString ComboType = QStringLiteral("TcxImageComboBox");

QToolButton* MenuButton(QToolBar* bar, const QString& name, const QString& caption, QMenu* menu)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setMenu(menu);
    // With InstantPopup, any click on the button opens the menu; the button itself triggers no
    // action.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

QAction* MenuEntry(QMenu* menu, const QString& name, const QString& caption, int image)
{
    QAction* action = menu->addAction(ImageLists::Common(image), caption);
    action->setObjectName(name);
    return action;
}

}  // namespace

TfrmstStatCustom::TfrmstStatCustom(QWidget* parent)
    : QDialog(parent), qryView(&DM->AdoConn), qryParam(&DM->AdoConn), ui(std::make_unique<Ui::TfrmstStatCustom>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    BuildBar();
    ui->splMain->setStretchFactor(1, 1);
    ui->splMain->setSizes({280, 680});
    ui->splRight->setSizes({360, 280});

    tlViewer = ui->tlViewer;
    DefinitionTree::AddColumns(tlViewer);
    tlViewer->SetNodeImageProvider(&TfrmstStatCustom::tlViewerGetNodeImageIndex);
    SetUpParamList();
    // The filter sees the name field's key presses before the field does. Input methods are turned
    // off because their text arrives without a KeyPress and would skip the check.
    ui->edtParamName->installEventFilter(this);
    ui->edtParamName->setAttribute(Qt::WA_InputMethodEnabled, false);

    // Every change of the current definition reloads its parameters and SQL.
    GuardedConnect(tlViewer, &QTreeWidget::currentItemChanged, this, &TfrmstStatCustom::LoadParams);
    GuardedConnect(btnRootAdd, &QAction::triggered, this, &TfrmstStatCustom::AddRootView);
    GuardedConnect(btnSubAdd, &QAction::triggered, this, &TfrmstStatCustom::AddSubView);
    GuardedConnect(btnViewDel, &QAction::triggered, this, &TfrmstStatCustom::DeleteView);
    GuardedConnect(btnParamAdd, &QAction::triggered, this, &TfrmstStatCustom::AddViewParam);
    GuardedConnect(btnParamDel, &QAction::triggered, this, &TfrmstStatCustom::DeleteViewParam);
    GuardedConnect(btnSQLAdd, &QAction::triggered, this, &TfrmstStatCustom::SaveViewSQL);
    GuardedConnect(btnSQLDel, &QAction::triggered, this, &TfrmstStatCustom::ClearViewSQL);
    connect(btnColse, &QAction::triggered, this, &QDialog::close);
    FormCreate();
}

TfrmstStatCustom::~TfrmstStatCustom() = default;

// The bar "常规": the menus " 视图", " 参数" and " SQL", then "关闭".
void TfrmstStatCustom::BuildBar()
{
    bmgCustom = new QToolBar(QStringLiteral("常规"), this);
    bmgCustom->setObjectName(QStringLiteral("bmgCustom"));
    bmgCustom->setMovable(false);
    bmgCustom->setFloatable(false);
    bmgCustom->setContextMenuPolicy(Qt::PreventContextMenu);
    bmgCustom->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Inserting at position 0 puts the bar above the widgets the .ui file placed in MainLayout.
    ui->MainLayout->insertWidget(0, bmgCustom);

    auto* view = new QMenu(this);
    // The "新增" submenu holds both the root and child entries; "删除" sits directly in the view menu.
    QMenu* viewAdd = view->addMenu(ImageLists::Common(65), QStringLiteral(" 新增"));
    btnRootAdd = MenuEntry(viewAdd, QStringLiteral("btnRootAdd"), QStringLiteral("根结点"), 46);
    btnSubAdd = MenuEntry(viewAdd, QStringLiteral("btnSubAdd"), QStringLiteral("子结点"), 45);
    btnViewDel = MenuEntry(view, QStringLiteral("btnViewDel"), QStringLiteral(" 删除"), 41);
    MenuButton(bmgCustom, QStringLiteral("bsiView"), QStringLiteral(" 视图"), view);

    auto* param = new QMenu(this);
    btnParamAdd = MenuEntry(param, QStringLiteral("btnParamAdd"), QStringLiteral(" 新增"), 65);
    btnParamDel = MenuEntry(param, QStringLiteral("btnParamDel"), QStringLiteral(" 删除"), 41);
    MenuButton(bmgCustom, QStringLiteral("bsiParam"), QStringLiteral(" 参数"), param);

    auto* sql = new QMenu(this);
    btnSQLAdd = MenuEntry(sql, QStringLiteral("btnSQLAdd"), QStringLiteral(" 新增"), 65);
    btnSQLDel = MenuEntry(sql, QStringLiteral("btnSQLDel"), QStringLiteral(" 删除"), 41);
    MenuButton(bmgCustom, QStringLiteral("bsiSQL"), QStringLiteral(" SQL"), sql);

    bmgCustom->addSeparator();
    btnColse = bmgCustom->addAction(ImageLists::Common(11), QStringLiteral("关闭"));
    btnColse->setObjectName(QStringLiteral("btnColse"));
}

void TfrmstStatCustom::SetUpParamList()
{
    tlParam = ui->tlParam;
    // Each column name is "col" followed by a SearchParam field name, with the same "col" prefix
    // that LoadParams passes to FillTreeList.
    tlParam->AddColumn(QStringLiteral("colcParamDesc"), QStringLiteral("参数描述"));
    tlParam->AddColumn(QStringLiteral("colcParamName"), QStringLiteral("参数名称"));
    tlParam->AddColumn(QStringLiteral("colcComType"), QStringLiteral("控件类型"));
    tlParam->AddColumn(QStringLiteral("colcSQL"), QStringLiteral("项目来源"));
    // Hidden; DeleteViewParam reads the row's database id from here.
    tlParam->AddColumn(QStringLiteral("colId"), QStringLiteral("ID"), false);
    tlParam->setRootIsDecorated(false);
    tlParam->SetGridLines(true);
    tlParam->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tlParam->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected, but DeleteViewParam acts only on the current one.
    tlParam->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tlParam->setAlternatingRowColors(true);
    tlParam->header()->resizeSection(0, 140);
    tlParam->header()->resizeSection(1, 140);
    tlParam->header()->resizeSection(2, 140);
}

void TfrmstStatCustom::FormCreate()
{
    qryView.SetConnection(&DM->AdoConn);
    qryParam.SetConnection(&DM->AdoConn);
    // Top-level definitions are those with iParentId 0, the parent id that AddRootView inserts.
    DefinitionTree::Load(tlViewer, qryView, QStringLiteral("select id, iParentId, cDesc from SearchMain where iParentId = 0"));
}

// Level-0 nodes show image 28; deeper nodes show image 45.
int TfrmstStatCustom::tlViewerGetNodeImageIndex(QTreeWidgetItem* Node) { return TreeList::Level(Node) == 0 ? 28 : 45; }

QString TfrmstStatCustom::NodeDesc(const QTreeWidgetItem* Node) const { return tlViewer->NodeText(Node, QStringLiteral("colDesc")); }

int TfrmstStatCustom::MaxID(const QString& TableName)
{
    // The table name is spliced into the SQL as given; callers pass only the literals SearchMain
    // and SearchParam.
    const auto query = CreateOpenQuery(QStringLiteral("Select Max(ID) From ") + TableName);
    // Max(ID) over an empty table returns one row holding NULL, so the IsNull test gives the 1;
    // IsEmpty covers a result with no row at all.
    return query->IsEmpty() || query->Fields(0).IsNull() ? 1 : int(query->Fields(0).AsInteger());
}

// ---- definitions

void TfrmstStatCustom::LoadParams()
{
    // Both views are emptied first, so with no current definition nothing of the previous one
    // stays on screen.
    tlParam->ClearNodes();
    ui->memoSql->clear();
    QTreeWidgetItem* node = tlViewer->currentItem();
    if (!node) return;
    // The id is converted to a number before it enters the SQL; an empty or non-numeric id becomes
    // 0.
    OpenQuery(qryParam, QStringLiteral("select Id, iMainId, cParamDesc, cComType, cSQL, cParamName from SearchParam where iMainId = ") +
                            SqlText::Integer(DefinitionTree::NodeId(tlViewer, node).toLongLong()));
    FillTreeList(tlParam, &qryParam, QStringLiteral("col"), false, QStringLiteral("yyyy-mm-dd"));
    // colSQL is kept in step with the database by SaveViewSQL and ClearViewSQL, so no query is
    // needed here.
    ui->memoSql->setPlainText(tlViewer->NodeText(node, QStringLiteral("colSQL")));
}

// Root definitions get parent id "0", the value the top-level query of both windows selects.
void TfrmstStatCustom::AddRootView() { AddView(nullptr, QStringLiteral("0")); }

void TfrmstStatCustom::AddSubView()
{
    QTreeWidgetItem* node = tlViewer->currentItem();
    if (!node) return;
    AddView(node, DefinitionTree::NodeId(tlViewer, node));
}

void TfrmstStatCustom::AddView(QTreeWidgetItem* ParentNode, const QString& ParentId)
{
    // The description is trimmed once and used both in the insert and in the new node, so the two
    // match.
    const QString desc = PlainText::TrimControls(ui->edtNodeDesc->text());
    const QString parentId = SqlText::Integer(ParentId.toLongLong());
    if (!ExecSQL(QStringLiteral("insert into SearchMain( iParentId, cDesc) values(") + parentId + QStringLiteral(" , ") +
                 SqlText::QuotedTrimmed(desc) + u')'))
        return;
    // The node is added only after the insert succeeded.
    QTreeWidgetItem* node = tlViewer->AddNode(ParentNode);
    tlViewer->SetNodeText(node, QStringLiteral("colDesc"), desc);
    // The insert gives no id back, so the new id is read as the table's largest ID afterwards; for
    // example, with rows 1 to 40, the new row's 41.
    tlViewer->SetNodeText(node, QStringLiteral("colNodeId"), QString::number(MaxID(QStringLiteral("SearchMain"))));
    // The parent id stored is the number text from SqlText::Integer, for example "0" for a root.
    tlViewer->SetNodeText(node, QStringLiteral("colParentId"), parentId);
    tlViewer->SetNodeText(node, QStringLiteral("colSQL"), QString());
    // Only the parent is expanded, so that the new child is visible; a root node needs no
    // expansion.
    if (ParentNode) tlViewer->expandRecursively(tlViewer->indexFromItem(ParentNode));
    // The field is cleared only on success, so the typed text survives a failed insert.
    ui->edtNodeDesc->clear();
}

void TfrmstStatCustom::DeleteView()
{
    QTreeWidgetItem* node = tlViewer->currentItem();
    if (!node) return;
    if (!ShowMsg(QStringLiteral("确定要删除结点【") + NodeDesc(node) + QStringLiteral("】吗？"), 1)) return;
    // The list covers the node and every node below it, depth first: node 5 with children 7 and 9,
    // where 9 has child 12, gives "5,7,9,12".
    const QString ids = CollectViewIDs(node);
    // The parameters of every deleted definition go too, matched by iMainId against the same id
    // list.
    if (!ExecSQLList({QStringLiteral("delete from SearchMain where id in (") + ids + u')',
                      QStringLiteral("delete from SearchParam where iMainId in (") + ids + u')'}))
        return;
    // Deleting the item also removes its subtree from the tree; this happens only after both
    // statements succeeded.
    delete node;
}

QString TfrmstStatCustom::CollectViewIDs(const QTreeWidgetItem* Node) const
{
    // Each id is converted to a number, so the list joined into the IN clause holds only numbers.
    QStringList ids{SqlText::Integer(DefinitionTree::NodeId(tlViewer, Node).toLongLong())};
    for (int i = 0; i < Node->childCount(); ++i) ids << CollectViewIDs(Node->child(i));
    return ids.join(u',');
}

void TfrmstStatCustom::SaveViewSQL()
{
    QTreeWidgetItem* node = tlViewer->currentItem();
    if (!node) return;
    // The same trimmed text is saved and put into colSQL, which the query window later copies into
    // a form's BaseSQL.
    const QString sql = PlainText::TrimControls(ui->memoSql->toPlainText());
    if (!ExecSQL(QStringLiteral("update SearchMain set cSQL = ") + SqlText::QuotedTrimmed(sql) + QStringLiteral(" where id = ") +
                 SqlText::Integer(DefinitionTree::NodeId(tlViewer, node).toLongLong())))
        return;
    // The hidden column changes only when the update succeeded.
    tlViewer->SetNodeText(node, QStringLiteral("colSQL"), sql);
}

void TfrmstStatCustom::ClearViewSQL()
{
    QTreeWidgetItem* node = tlViewer->currentItem();
    if (!node) return;
    if (!ShowMsg(QStringLiteral("确定要删除【") + NodeDesc(node) + QStringLiteral("】的查询SQL？"), 1)) return;
    // An empty string is stored, not NULL.
    if (!ExecSQL(QStringLiteral("update SearchMain set cSQL = '' where id = ") +
                 SqlText::Integer(DefinitionTree::NodeId(tlViewer, node).toLongLong())))
        return;
    tlViewer->SetNodeText(node, QStringLiteral("colSQL"), QString());
    ui->memoSql->clear();
}

// ---- parameters

bool TfrmstStatCustom::CheckItemSQL()
{
    // Passes unless the type is the combo box and the item SQL is blank after trimming; a
    // text-edit type with an empty SQL box returns true.
    if (ui->cbxComType->currentText() != ComboType || !PlainText::TrimControls(ui->memoDictSql->toPlainText()).isEmpty()) return true;
    ShowMsg(QStringLiteral("请输入项目来源SQL字符串！"), 0);
    ui->memoDictSql->setFocus();
    return false;
}

void TfrmstStatCustom::AddViewParam()
{
    // The check comes before the test for a current definition, so its message can appear even
    // when none is focused.
    if (!CheckItemSQL()) return;
    QTreeWidgetItem* node = tlViewer->currentItem();
    if (!node) return;
    const QString desc = PlainText::TrimControls(ui->edtParamDesc->text());
    const QString comType = PlainText::TrimControls(ui->cbxComType->currentText());
    const QString name = PlainText::TrimControls(ui->edtParamName->text());
    // For any type other than the combo box, an empty item SQL is stored even if the box holds
    // text.
    const QString itemSQL = comType == ComboType ? PlainText::TrimControls(ui->memoDictSql->toPlainText()) : QString();
    if (!ExecSQL(QStringLiteral("insert into SearchParam( iMainId, cParamDesc, cComType, cParamName, cSQL) values(") +
                 SqlText::Integer(DefinitionTree::NodeId(tlViewer, node).toLongLong()) + QStringLiteral(", ") +
                 QStringList{SqlText::QuotedTrimmed(desc), SqlText::QuotedTrimmed(comType), SqlText::QuotedTrimmed(name), SqlText::QuotedTrimmed(itemSQL)}.join(
                     QStringLiteral(", ")) +
                 u')'))
        return;
    QTreeWidgetItem* row = tlParam->AddNode();
    tlParam->SetNodeText(row, QStringLiteral("colcParamDesc"), desc);
    tlParam->SetNodeText(row, QStringLiteral("colcParamName"), name);
    tlParam->SetNodeText(row, QStringLiteral("colcComType"), comType);
    tlParam->SetNodeText(row, QStringLiteral("colcSQL"), itemSQL);
    // The new parameter's id is SearchParam's largest ID, read right after the insert.
    tlParam->SetNodeText(row, QStringLiteral("colId"), QString::number(MaxID(QStringLiteral("SearchParam"))));
    ui->edtParamDesc->clear();
    // The inputs are reset only after a successful insert; the type box goes back to its first
    // entry.
    ui->cbxComType->setCurrentIndex(0);
    ui->edtParamName->clear();
    ui->memoDictSql->clear();
}

// Only the focused row goes, whatever else is selected.
void TfrmstStatCustom::DeleteViewParam()
{
    QTreeWidgetItem* row = tlParam->currentItem();
    if (!row) return;
    if (!ShowMsg(QStringLiteral("确定要删除参数【") + tlParam->NodeText(row, QStringLiteral("colcParamDesc")) + QStringLiteral("】？"), 1))
        return;
    // The row's database id comes from the hidden colId column, trimmed and converted to a number.
    if (!ExecSQL(QStringLiteral("delete from SearchParam where Id = ") +
                 SqlText::Integer(PlainText::TrimControls(tlParam->NodeText(row, QStringLiteral("colId"))).toLongLong())))
        return;
    delete row;
}

// ---- keys

bool TfrmstStatCustom::ParamNameCharAllowed(QChar Key)
{
    // c is the UTF-16 code unit; 8, 3, 22 and 24 are the codes that Backspace, Ctrl+C, Ctrl+V and
    // Ctrl+X produce.
    const char16_t c = Key.unicode();
    // Only ASCII letters and digits pass; for example, "é", "_" or a space is refused.
    return c == 8 || c == 3 || c == 22 || c == 24 || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= u'0' && c <= u'9') || c == u'.';
}

// edtParamNameKeyPress: a typed character that may not stand in a name is dropped; shortcuts
// (copy, cut, paste) pass, and pasted text is not filtered.
bool TfrmstStatCustom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->edtParamName && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Of the control characters only copy, paste and cut (Ctrl+C, V, X) pass; keys that type
        // nothing (arrows, Delete) are no characters and pass as well.
        if (key->modifiers() & Qt::ControlModifier) {
            const int k = key->key();
            // Ctrl+letter is mapped to its control code (Ctrl+A to 1, Ctrl+C to 3) and checked
            // like a typed character; true swallows it, so Ctrl+A is blocked but Ctrl+V passes.
            if (k >= Qt::Key_A && k <= Qt::Key_Z) return !ParamNameCharAllowed(QChar(char16_t(k - Qt::Key_A + 1)));
            // Any other Ctrl combination, such as Ctrl+arrow or Ctrl+digit, reaches the field.
            return false;
        }
        // Delete is let through by its key code even when it carries text.
        const bool typesNothing = key->text().isEmpty() || key->key() == Qt::Key_Delete;
        // Only the first character of the key's text is checked; typing "-" returns true, and the
        // field never sees it.
        if (!typesNothing && !ParamNameCharAllowed(key->text().at(0))) return true;
    }
    // Other objects and other event types go on to the default handling.
    return QDialog::eventFilter(watched, event);
}

// Esc does not close the designer: only "关闭" and the close box do.
void TfrmstStatCustom::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void TfrmstStatCustom::ShowStatCustom()
{
    auto form = std::make_unique<TfrmstStatCustom>();
    // Modal; the designer is deleted on return, and its edits are already in the database by then.
    form->exec();
}
