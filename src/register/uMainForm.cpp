/*
 * Builds the main window: a search strip, a navigation tree and an asset grid, all reading the one
 * query qryAsset. A non-spontaneous show rebuilds the tree with its signals blocked and then makes
 * the root current. That change reaches cxTreeList1FocusedNodeChanged, which turns the node's kind
 * and ID into a where-condition and opens the list through OpenAssetList. The search button
 * replaces the query's SQL with conditions built from the two edits. Every load first calls
 * ChooseGridMode. The window also serves other forms through IMainFunction: moving in the list,
 * the current ID, the selected IDs, the field combo, and a tree rebuild that keeps the current
 * node.
 */
#include "uMainForm.h"
#include "uMainMenus.h"
#include "core/mhScrollText.h"
#include "core/uAssetSelect.h"
#include "core/uDM.h"
#include "core/uDictCategory.h"
#include "core/u_PubUtils.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Formats.h"
#include "platform/text/PlainText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ImageLists.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridMode.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/QueryModel.h"
#include "platform/widgets/TreeList.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTreeWidgetItemIterator>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QScopeGuard>

// Declared extern in the header so that other parts of the program can reach the window.
TMainForm* MainForm = nullptr;

namespace {

// The root node's colID. AddAssetTypes compares a node's ID with it to pick the PID=0 query and
// the fixed "资产分类" caption.
const QString RootID = QStringLiteral("0000");
// "%s" is swapped for the condition with QString::replace, not with printf formatting. For the
// root it becomes "  where not IsClear and  1=1 ", so rows with IsClear set are never listed.
const QString NodeFilterTail = QStringLiteral("  where not IsClear and  %s ");

// The grid's columns: name, field, shown.
struct ColumnDef {
    const char* name;
    const char* field;
    bool visible;
};
// Each entry becomes a grid column in this order. Its caption comes from DisplayLabelOf on the
// field, so a field with no label in ListFields shows its own name.
const ColumnDef GridColumns[] = {
    {"tvMainID", "ID", false},
    {"tvMainzcCode", "zcCode", true},
    {"tvMainzcName", "zcName", true},
    {"tvMainzcGuiGe", "zcGuiGe", true},
    {"tvMainzcBornFactory", "zcBornFactory", true},
    {"tvMainzcTypeName", "zcTypeName", true},
    {"tvMainDepName", "DepName", true},
    {"tvMainOleTypeName", "OleTypeName", true},
    {"tvMainUnitName", "UnitName", true},
    {"tvMainzcQuantity", "zcQuantity", true},
    {"tvMainzcPrice", "zcPrice", true},
    {"tvMainzcAmount", "zcAmount", true},
    {"tvMainzcYiZheJiu", "zcYiZheJiu", false},
    {"tvMainzcNetsalvage", "zcNetsalvage", true},
    {"tvMainzcCanValue", "zcCanValue", true},
    {"tvMainzcUseYear", "zcUseYear", true},
    {"tvMainzcOutFactoryDate", "zcOutFactoryDate", true},
    {"tvMainzcInZDate", "zcInZDate", true},
    {"tvMainzcOldTypeID", "zcOldTypeID", false},
    {"tvMainzcUseDepID", "zcUseDepID", false},
    {"tvMainzcUsePersonID", "zcUsePersonID", false},
    {"tvMainzcTypeID", "zcTypeID", false},
    {"tvMainzcSourceID", "zcSourceID", false},
    {"tvMainzcUseInfoID", "zcUseInfoID", false},
    {"tvMainzcSaveAddress", "zcSaveAddress", true},
    {"tvMainzcJLUnitID", "zcJLUnitID", false},
    {"tvMainEmpName", "EmpName", true},
    {"tvMainSourceName", "SourceName", true},
    {"tvMainUserInfoName", "UserInfoName", true},
    {"tvMainMaker", "Maker", false},
    {"tvMainMakeTime", "MakeTime", false},
    {"tvMainzcMemo", "zcMemo", true},
};

// The list's fields in their order: display label, data type as the field-type names spell it,
// and whether FillFieldCombo leaves the field out.
struct ListField {
    const char* name;
    const char* label;
    const char* type;
    bool hidden;
};
// FillFieldCombo adds the entries in this order and skips the hidden ones. Entries with an empty
// label are shown by their name, so zcBarCode appears in the combo as "zcBarCode".
const ListField ListFields[] = {
    {"ID", "", "ftAutoInc", true},
    {"zcCode", "资产编号", "ftWideString", true},
    {"zcBarCode", "", "ftWideString", false},
    {"zcName", "资产名称", "ftWideString", false},
    {"zcGuiGe", "规格型号", "ftWideString", false},
    {"zcOutFactoryDate", "出厂日期", "ftDateTime", false},
    {"zcInZDate", "入账日期", "ftDateTime", false},
    {"zcUseYear", "使用年限", "ftInteger", false},
    {"zcAmount", "原值", "ftBCD", false},
    {"zcOldTypeID", "折旧方法", "ftInteger", false},
    {"zcUseDepID", "使用部门", "ftInteger", false},
    {"zcUsePersonID", "保管人员", "ftInteger", false},
    {"zcTypeID", "资产类别", "ftInteger", false},
    {"zcSourceID", "资产来源", "ftInteger", false},
    {"zcUseInfoID", "使用情况", "ftInteger", false},
    {"zcJLUnitID", "计量单位", "ftInteger", false},
    {"zcMemo", "备注", "ftWideString", false},
    {"zcTypeName", "资产类别", "ftWideString", true},
    {"DepName", "使用部门", "ftWideString", true},
    {"OleTypeName", "折旧方法", "ftWideString", true},
    {"EmpName", "保管人员", "ftWideString", true},
    {"SourceName", "资产来源", "ftWideString", true},
    {"UserInfoName", "使用情况", "ftWideString", true},
    {"UnitName", "计量单位", "ftWideString", true},
    {"Maker", "操作人", "ftWideString", true},
    {"MakeTime", "操作时间", "ftDateTime", true},
    {"zcNetsalvage", "净残值率", "ftFloat", false},
    {"zcQuantity", "数量", "ftFloat", false},
    {"zcPrice", "单价", "ftBCD", false},
    {"zcCanValue", "残值", "ftBCD", false},
    {"zcBornFactory", "生产厂家", "ftWideString", false},
    {"zcSaveAddress", "保管地址", "ftWideString", false},
    {"zcYiZheJiu", "已折旧", "ftBCD", false},
};

// Matches names case-insensitively and only accepts an entry with a non-empty label. Otherwise the
// field name comes back unchanged: "ID" has an empty label, so it returns "ID".
QString DisplayLabelOf(const QString& field)
{
    for (const ListField& f : ListFields)
        if (field.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0 && *f.label)
            return QString::fromUtf8(f.label);
    return field;
}

}  // namespace

// qryAsset is built on DM->AdoConn, so the data module must exist before this window is
// constructed.
TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), ActionList1(new TActionList(this)), qryAsset(&DM->AdoConn, this), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("沐衡固定资产管理软件"));
    setFont(Fonts::FormFont());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // CreateSearchStrip adds its panel to central's layout at the time of the call. Calling it
    // before the splitter is added keeps the strip above the tree and the grid.
    CreateSearchStrip(central);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    // Both calls create the widgets the splitter takes next, so they must come before the
    // addWidget calls.
    CreateTree();
    CreateGrid();
    splitter->addWidget(cxTreeList1);
    splitter->addWidget(tvMain);
    // Only the grid grows when the window is resized; the tree keeps its width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 1000});

    // A width of 0 means no fixed width and a stretch of 1, so the third panel fills the rest of
    // the status bar.
    const int widths[] = {200, 300, 0};
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(this);
        if (widths[i]) StatusPanel[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(StatusPanel[i], widths[i] ? 0 : 1);
    }
    // Timer1Timer overwrites this panel every second with the current time appended.
    StatusPanel[1]->setText(QStringLiteral("北京时间："));
    StatusPanel[2]->setText(QStringLiteral("技术支持：请联系本单位系统管理员"));

    Menus = new TMainMenus(this);
    BindCommands();
    GuardedConnect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    Timer1->start(1000);
    // Registers the window as the IMainFunction that other forms call. The destructor undoes this.
    SetMainFunction(this);
}

TMainForm::~TMainForm()
{
    // Clears the registration only while it still points here, so a window registered later is not
    // unregistered by this one.
    if (GetMainFunction() == this) SetMainFunction(nullptr);
}

void TMainForm::CreateSearchStrip(QWidget* parent)
{
    auto* pnlTop = new QFrame(parent);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(36);
    auto* strip = new QHBoxLayout(pnlTop);
    strip->setContentsMargins(2, 2, 6, 2);

    auto* bevel = new QFrame(pnlTop);
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Sunken);
    auto* bevelLayout = new QHBoxLayout(bevel);
    bevelLayout->setContentsMargins(1, 1, 1, 1);
    mhScrollText1 = new TmhScrollText(bevel);
    mhScrollText1->setObjectName(QStringLiteral("mhScrollText1"));
    mhScrollText1->setMinimumWidth(300);
    mhScrollText1->SetColor(palette().color(QPalette::Button));
    QPalette p = mhScrollText1->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    mhScrollText1->setPalette(p);
    mhScrollText1->SetInterval(300);
    mhScrollText1->SetStep(4);
    mhScrollText1->SetScrollDirection(sdLeft);
    bevelLayout->addWidget(mhScrollText1);
    strip->addWidget(bevel, 1);

    auto addLabel = [&](const char* name, const QString& text) {
        auto* label = new QLabel(text, pnlTop);
        label->setObjectName(QLatin1String(name));
        strip->addWidget(label);
    };
    addLabel("Label1", QStringLiteral("资产编号"));
    edtzcCode = new QLineEdit(pnlTop);
    edtzcCode->setObjectName(QStringLiteral("edtzcCode"));
    edtzcCode->setFixedWidth(120);
    strip->addWidget(edtzcCode);
    addLabel("Label2", QStringLiteral("资产名称"));
    edtzcName = new QLineEdit(pnlTop);
    edtzcName->setObjectName(QStringLiteral("edtzcName"));
    edtzcName->setFixedWidth(160);
    strip->addWidget(edtzcName);
    btnRefresh = new QToolButton(pnlTop);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setText(QStringLiteral("查找"));
    ImageLists::SetCommon(btnRefresh, 15);
    btnRefresh->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnRefresh->setAutoRaise(true);
    strip->addWidget(btnRefresh);

    // Enter in either edit is handled in eventFilter, which runs the search through the KeyPress
    // handlers.
    edtzcCode->installEventFilter(this);
    edtzcName->installEventFilter(this);
    GuardedConnect(btnRefresh, &QToolButton::clicked, this, &TMainForm::btnRefreshClick);
    // The cast relies on the parent having the QVBoxLayout that the constructor gave it.
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(pnlTop);
}

void TMainForm::CreateTree()
{
    cxTreeList1 = new TreeList(this);
    cxTreeList1->setObjectName(QStringLiteral("cxTreeList1"));
    // colID and colType are hidden columns. They carry the node's ID and its kind: "01" asset
    // type, "02" source, "03" use, "05" depreciation, empty for the root and the group headings.
    cxTreeList1->AddColumn(QStringLiteral("colCaption"), QStringLiteral("资产分类导航"));
    cxTreeList1->AddColumn(QStringLiteral("colID"), QStringLiteral("所有资产"), false);
    cxTreeList1->AddColumn(QStringLiteral("colType"), QString(), false);
    cxTreeList1->SetNodeImageProvider(&TMainForm::cxTreeList1GetNodeImageIndex);
    cxTreeList1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxTreeList1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GuardedConnect(cxTreeList1, &QTreeWidget::currentItemChanged, this, &TMainForm::cxTreeList1FocusedNodeChanged);
}

// Levels 0 and 2 get image 28, and levels 1 and 3 get 95. The choice alternates by depth, not by
// kind.
int TMainForm::cxTreeList1GetNodeImageIndex(QTreeWidgetItem* node) { return TreeList::Level(node) % 2 == 0 ? 28 : 95; }

void TMainForm::CreateGrid()
{
    tvMain = new DataGrid(this);
    tvMain->setObjectName(QStringLiteral("tvMain"));
    // Read once here; ChooseGridMode reuses it at every load.
    gridThreshold_ = GridMode::ListThreshold();
    // Sets the grid mode on qryAsset before the grid is bound to it.
    ChooseGridMode();
    tvMain->SetQuery(&qryAsset);
    for (const ColumnDef& c : GridColumns) {
        const QString name = QLatin1String(c.name);
        tvMain->AddColumn(name, QLatin1String(c.field), DisplayLabelOf(QLatin1String(c.field)), c.visible);
        // The hidden reference IDs are no filter choice.
        if (!c.visible && QLatin1String(c.field).endsWith(QLatin1String("ID"))) tvMain->SetColumnFilterable(name, false);
    }
    tvMain->SetColumnFormat(QStringLiteral("tvMainzcAmount"), QStringLiteral("￥,0.00;￥-,0.00"));
    tvMain->SetColumnFormat(QStringLiteral("tvMainzcOutFactoryDate"), QStringLiteral("yyyy-mm-dd"));
    tvMain->SetColumnFormat(QStringLiteral("tvMainzcInZDate"), QStringLiteral("yyyy-mm-dd"));
    // The count summary hangs on the code column and the sum on the amount column. Because of that
    // sum, ChooseGridMode always reads zcAmount whole.
    tvMain->SetSummary(QStringLiteral("tvMainzcCode"), SummaryKind::Count, QStringLiteral("共计0条记录"));
    tvMain->SetSummary(QStringLiteral("tvMainzcAmount"), SummaryKind::Sum, QStringLiteral("合计：￥,0.00;￥-,0.00"));
    tvMain->SetRowHeight(25);
    tvMain->SetHeaderHeight(30);
    tvMain->SetRowColors(QColor(250, 250, 250), QColor(255, 255, 225));
}

// ---- showing the window

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only a show of our own (start, back from the lock screen) reloads; restoring from the task
    // bar is a spontaneous show and keeps the list as it was.
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void TMainForm::FormShow()
{
    // Runs on every show, so the already-depreciated column is hidden again even if the user
    // showed it, and it stays out of the column chooser.
    tvMain->SetColumnVisible(QStringLiteral("tvMainzcYiZheJiu"), false);
    tvMain->SetColumnInChooser(QStringLiteral("tvMainzcYiZheJiu"), false);
    {
        // Blocking signals keeps ClearNodes and BuildTree from firing
        // cxTreeList1FocusedNodeChanged, and so from loading the list, while the nodes are
        // replaced.
        const QSignalBlocker block(cxTreeList1);
        cxTreeList1->ClearNodes();
        BuildTree();
    }
    mhScrollText1->SetScrollText(QStringLiteral("欢迎使用沐衡固定资产管理软件"));
    StatusPanel[0]->setText(QStringLiteral("当前登陆：") + LoginInfo.UserName);
    // Clearing the current item first guarantees that the next line is a change and emits
    // currentItemChanged. The root is at level 0, so the list loads with "1=1".
    cxTreeList1->setCurrentItem(nullptr);
    cxTreeList1->setCurrentItem(cxTreeList1->topLevelItem(0));
    cxTreeList1->setFocus();  // so that the arrow keys move in the tree at once
}

// ---- the navigation tree

QTreeWidgetItem* TMainForm::AddTreeNode(QTreeWidgetItem* parent, const QString& id, const QString& caption, const QString& type)
{
    QTreeWidgetItem* node = cxTreeList1->AddNode(parent);
    cxTreeList1->SetNodeText(node, QStringLiteral("colID"), id);
    cxTreeList1->SetNodeText(node, QStringLiteral("colCaption"), caption);
    cxTreeList1->SetNodeText(node, QStringLiteral("colType"), type);
    return node;
}

void TMainForm::BuildTree()
{
    // The scope guard ends the update even if a query in the builders throws.
    cxTreeList1->BeginUpdate();
    const auto endUpdate = qScopeGuard([this] { cxTreeList1->EndUpdate(); });
    QTreeWidgetItem* root = AddTreeNode(nullptr, RootID, QStringLiteral("全部资产"), QString());
    QSet<QString> placed;
    AddAssetTypes(root, placed);
    // The dictionary groups follow the asset types in the order 1, 2, 5, one group heading each.
    for (int category : {1, 2, 5}) AddDictGroup(root, category);
    root->setExpanded(true);
    // The root's first child is the first top-level asset type, or the "1111" group when AssetType
    // has no row with PID=0.
    if (root->childCount() > 0) root->child(0)->setExpanded(true);
}

void TMainForm::AddAssetTypes(QTreeWidgetItem* node, QSet<QString>& placed)
{
    const QString id = cxTreeList1->NodeText(node, QStringLiteral("colID"));
    const bool isRoot = id == RootID;
    // The child query puts the node's ID text straight after "PID=".
    const auto query = CreateOpenQuery(isRoot ? QStringLiteral("select * from AssetType where PID=0")
                                              : QStringLiteral("select * from AssetType where PID=") + id);
    const int idField = query->FindField(QStringLiteral("ID"));
    const int captionField = query->FindField(QStringLiteral("Caption"));
    for (int row = 0; row < query->RecordCount(); ++row) {
        const QString childID = query->Text(row, idField);
        // A row that is its own ancestor would recurse without end: each category is placed once.
        if (placed.contains(childID)) continue;
        placed.insert(childID);
        QTreeWidgetItem* child = AddTreeNode(node, childID,
                                             isRoot ? QStringLiteral("资产分类") : query->Text(row, captionField),
                                             QStringLiteral("01"));
        // Every top-level type is labelled "资产分类" whatever its Caption, and it starts expanded.
        if (isRoot) child->setExpanded(true);
        AddAssetTypes(child, placed);
    }
}

void TMainForm::AddDictGroup(QTreeWidgetItem* root, int CategoryID)
{
    struct Group {
        int category;
        const char* id;
        const char* caption;
        const char* type;
        const char* order;
    };
    // Only the source group adds an ORDER BY. The other two keep the order DictLookupSQL gives. A
    // CategoryID with no entry here adds nothing.
    static const Group groups[] = {{1, "1111", "资产来源", "02", " Order by b.ID"},
                                   {2, "2222", "使用情况", "03", ""},
                                   {5, "4444", "折旧方式", "05", ""}};
    for (const Group& g : groups) {
        if (g.category != CategoryID) continue;
        QTreeWidgetItem* group = AddTreeNode(root, QLatin1String(g.id), QString::fromUtf8(g.caption), QString());
        const auto query = CreateOpenQuery(
            DictLookupSQL(CategoryID) + QLatin1String(g.order));
        for (int row = 0; row < query->RecordCount(); ++row)
            AddTreeNode(group, query->Text(row, 0), query->Text(row, 1), QLatin1String(g.type));
    }
}

// Appends ",id" for each descendant, depth first, onto the ID already in filterIDs_. For example,
// node 3 with children 7 and 8, where 8 has child 12, gives "3,7,8,12".
void TMainForm::CollectChildIDs(QTreeWidgetItem* node)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        filterIDs_ += u',' + cxTreeList1->NodeText(child, QStringLiteral("colID"));
        if (child->childCount() > 0) CollectChildIDs(child);
    }
}

// A large list is read as it is shown, keyed by the asset's ID, its total read with the keys, and
// so is the column it is sorted by, which the sort reads whole next; the choice is made at each load.
void TMainForm::ChooseGridMode()
{
    // zcAmount is always read whole for the sum summary. The sorted column's field is read whole
    // too, when the model has a sort column.
    QStringList whole{QStringLiteral("zcAmount")};
    if (tvMain->Model()->SortColumn() >= 0) whole << tvMain->Model()->Column(tvMain->Model()->SortColumn()).fieldName;
    qryAsset.SetGridMode(gridThreshold_, QStringLiteral("ID"), whole);
}

// A large register takes a moment to read, filter and sort: the hour-glass shows meanwhile.
void TMainForm::OpenAssetList(const QString& sql)
{
    // The hour-glass lasts until this object goes out of scope, which covers the whole open.
    HourGlass wait;
    ChooseGridMode();
    OpenQuery(qryAsset, sql);
}

void TMainForm::cxTreeList1FocusedNodeChanged()
{
    // Cleared first, so FilterIDs() is empty for no current node, the root, level-1 nodes and
    // unknown kinds.
    filterIDs_.clear();
    QTreeWidgetItem* node = cxTreeList1->currentItem();
    if (!node) return;
    const int level = TreeList::Level(node);
    // Level 1 holds the "资产分类" nodes and the group headings. Selecting one leaves the list as it
    // was.
    if (level == 1) return;
    QString condition;
    if (level == 0) {
        condition = QStringLiteral("1=1");
    } else {
        const QString type = cxTreeList1->NodeText(node, QStringLiteral("colType"));
        const QString id = cxTreeList1->NodeText(node, QStringLiteral("colID"));
        if (type == u"01") {
            // A type node filters on itself and every subtype below it, through the comma list
            // that CollectChildIDs builds.
            filterIDs_ = id;
            CollectChildIDs(node);
            condition = QStringLiteral(" A.zcTypeID in (") + filterIDs_ + u')';
        } else if (type == u"02") {
            filterIDs_ = id;
            condition = QStringLiteral(" a.zcSourceID=") + filterIDs_;
        } else if (type == u"03") {
            filterIDs_ = id;
            condition = QStringLiteral(" a.zcUseInfoID=") + filterIDs_;
        } else if (type == u"05") {
            filterIDs_ = id;
            condition = QStringLiteral(" a.zcOldTypeID=") + filterIDs_;
        } else {
            // An unknown kind leaves the list unchanged.
            return;
        }
    }
    // The tail is copied because replace changes the string it is called on. A source node with ID
    // 4 gives "  where not IsClear and   a.zcSourceID=4 ".
    OpenAssetList(AssetJoinSelect + QString(NodeFilterTail).replace(QStringLiteral("%s"), condition));
}

// ---- search

void TMainForm::btnRefreshClick()
{
    const QString code = PlainText::TrimControls(edtzcCode->text());
    const QString name = PlainText::TrimControls(edtzcName->text());
    // An empty edit becomes " and 1=1 ", so both parts always append to the fixed where-clause.
    // The code must match exactly; the name only has to contain the text.
    const QString codeCondition = code.isEmpty() ? QStringLiteral(" and 1=1 ") : QStringLiteral(" and a.zcCode=") + SqlText::QuotedTrimmed(code);
    const QString nameCondition = name.isEmpty() ? QStringLiteral(" and 1=1 ")
                                                 : QStringLiteral(" and a.zcName Like ") + SqlText::LikeContaining(name);
    HourGlass wait;
    ChooseGridMode();
    // The search ignores the tree's current node and leaves filterIDs_ as it was. It covers all
    // uncleared assets.
    qryAsset.Close();
    qryAsset.SetSQL(AssetJoinSelect + QStringLiteral("  where not a.IsClear ") + codeCondition + nameCondition);
    qryAsset.Open();
}

void TMainForm::edtzcCodeKeyPress(QChar& Key)
{
    // Only character 13 runs the search; any other key passes through untouched.
    if (Key.unicode() != 13) return;
    btnRefresh->click();
    // A null Key tells eventFilter that the key was used and must go no further.
    Key = QChar(0);
}

void TMainForm::edtzcNameKeyPress(QChar& Key) { edtzcCodeKeyPress(Key); }

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == edtzcCode || watched == edtzcName) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both Return and the keypad Enter are turned into character 13. The event is swallowed
        // only when the handler set Key to null.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QChar Key(13);
            Guarded([&] { watched == edtzcCode ? edtzcCodeKeyPress(Key) : edtzcNameKeyPress(Key); });
            return Key.isNull();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- clock

void TMainForm::Timer1Timer()
{
    // Each tick writes the whole text again: the fixed prefix followed by the formatted current
    // time.
    StatusPanel[1]->setText(QStringLiteral("北京时间：") +
                            Formats::DateTime(QDateTime::currentDateTime(), QStringLiteral("yyyy-mm-dd hh:nn:ss")));
}

// ---- IMainFunction

void TMainForm::RefreshAssetList()
{
    // Re-runs the SQL the query already holds, so the last tree filter or search stays in force.
    HourGlass wait;
    ChooseGridMode();
    qryAsset.Close();
    qryAsset.Open();
}

void TMainForm::FirstAsset() { qryAsset.First(); }
void TMainForm::LastAsset() { qryAsset.Last(); }
void TMainForm::PriorAsset() { qryAsset.Prior(); }
void TMainForm::NextAsset() { qryAsset.Next(); }

int TMainForm::CurrentAssetID()
{
    // Returns 0 when the list is closed or has no fields. The first field is taken as the asset's
    // ID, and a null value also gives 0.
    if (!qryAsset.Active() || qryAsset.FieldCount() == 0) return 0;
    const Field id = qryAsset.Fields(0);
    return id.IsNull() ? 0 : int(id.AsInteger());
}

bool TMainForm::FillFieldCombo(ImageComboBox* Combo)
{
    Combo->ClearItems();
    // The first item is blank with null data. Each later item carries its type name, such as
    // "ftDateTime", as its data.
    Combo->AddItem(QString(), QVariant(), -1);
    for (const ListField& f : ListFields)
        if (!f.hidden) Combo->AddItem(DisplayLabelOf(QLatin1String(f.name)), QLatin1String(f.type), -1);
    // Returns true in every case.
    return true;
}

void TMainForm::GetSelectedAssetIDs(QStringList& List)
{
    // The list is cleared first, so it comes back empty when qryAsset has no ID field.
    List.clear();
    const int idField = qryAsset.FindField(QStringLiteral("ID"));
    if (idField < 0) return;
    // Takes the grid's selected record rows as row numbers in qryAsset.
    for (int row : tvMain->SelectedRecordRows()) List << qryAsset.Text(row, idField);
}

void TMainForm::RebuildTree()
{
    // The node that was current stays current, silently: a tree without a current node would
    // pick its first node on the next focus-in and reload the list with the root's filter.
    QString id, type;
    if (QTreeWidgetItem* current = cxTreeList1->currentItem()) {
        id = cxTreeList1->NodeText(current, QStringLiteral("colID"));
        type = cxTreeList1->NodeText(current, QStringLiteral("colType"));
    }
    const QSignalBlocker block(cxTreeList1);
    cxTreeList1->ClearNodes();
    BuildTree();
    // A node must match on both ID and kind, because dictionary IDs and asset-type IDs can repeat
    // across groups. If no node matches, the tree is left with no current node.
    for (QTreeWidgetItemIterator it(cxTreeList1); *it; ++it)
        if (cxTreeList1->NodeText(*it, QStringLiteral("colID")) == id &&
            cxTreeList1->NodeText(*it, QStringLiteral("colType")) == type) {
            cxTreeList1->setCurrentItem(*it);
            break;
        }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // mayClose only becomes true if FormCloseQuery answers true, so any other outcome keeps the
    // window open.
    bool mayClose = false;
    Guarded([&] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // Closing the main window ends the program (hiding it for the lock screen does not).
    QCoreApplication::quit();
}
