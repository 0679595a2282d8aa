#include "uzcGetOld.h"
#include <QKeyEvent>
#include "ui_uzcGetOld.h"
#include "DepreciationRun.h"
#include "core/uExportWait.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/os/PathHelper.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ImageLists.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridCell.h"
#include "platform/widgets/GridMode.h"
#include "platform/widgets/QueryModel.h"
#include "platform/widgets/TreeList.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

namespace {

const QString TemplateFile = QStringLiteral("report\\AssetGetOld.rmf");
const QString MoneyFormat = QStringLiteral(",0.00;-,0.00");
// The five money columns show their figures as the main list shows an asset's value.
const QString CurrencyFormat = QStringLiteral("￥,0.00;￥-,0.00");

// The node record of the tree combos: the caption is the node's text, ID and PID its data.
constexpr int IDRole = Qt::UserRole;
constexpr int PIDRole = Qt::UserRole + 1;
constexpr int NodeImage = 28;

// The grid's columns in order: field, caption, shown, offered by the column chooser. The hidden
// columns without a caption show their field's name.
struct ColumnDef {
    const char* field;
    const char* caption;
    bool visible;
    bool inChooser;
};
const ColumnDef GridColumns[] = {
    {"TypeName", "资产类别", true, true},
    {"zcCode", "资产编码", true, true},
    {"zcName", "资产名称", true, true},
    {"zcGuiGe", "规格", true, true},
    {"OldTypeName", "折旧方法", true, true},
    {"zcInZDate", "入账日期", true, true},
    {"zcUseYear", "使用年限", true, true},
    {"zcAmount", "原值", true, true},
    {"zcCanValue", "残值", true, true},
    {"ThisMonthMoney", "本月折旧", true, true},
    {"YiZheJiu", "入账前已折旧", true, true},
    {"LeiJiMoney", "累计折旧", true, true},
    {"JingValue", "净值", true, true},
    {"CurrMonth", "月份", true, true},
    {"CurrYear", "年份", true, true},
    {"zcNetsalvage", "净残率", false, true},
    {"zcQuantity", "数量", false, true},
    {"zcPrice", "单价", false, true},
    {"DepName", "使用部门", false, true},
    {"ID", "", false, false},
    {"zcID", "", false, false},
    {"zcBornFactory", "", false, false},
    {"zcOutFactoryDate", "", false, false},
    {"zcOldTypeID", "", false, false},
    {"zcUseDepID", "", false, false},
    {"zcUsePersonID", "", false, false},
    {"zcTypeID", "", false, false},
    {"zcSourceID", "", false, false},
    {"zcUseInfoID", "", false, false},
    {"zcSaveAddress", "", false, false},
    {"zcJLUnitID", "", false, false},
    {"zcMemo", "", false, false},
    {"Maker", "", false, false},
    {"MakeTime", "", false, false},
    {"IsClear", "", false, false},
};
const char* const MoneyColumns[] = {"zcAmount", "zcCanValue", "ThisMonthMoney", "YiZheJiu", "LeiJiMoney", "JingValue", "zcPrice"};
const char* const SummedColumns[] = {"zcAmount", "zcCanValue", "ThisMonthMoney", "LeiJiMoney", "JingValue"};

const std::pair<const char*, const char*> DisplayLabels[] = {
    {"zcCode", "资产编码"},     {"zcName", "资产名称"},       {"zcGuiGe", "规格"},         {"zcInZDate", "入账日期"},
    {"zcQuantity", "数量"},     {"zcPrice", "单价"},          {"zcAmount", "原值"},        {"CurrMonth", "月份"},
    {"CurrYear", "年份"},       {"ThisMonthMoney", "本月折旧"}, {"LeiJiMoney", "累计折旧"}, {"JingValue", "净值"},
    {"TypeName", "资产类别"},   {"OldTypeName", "折旧方法"},   {"DepName", "使用部门"},     {"YiZheJiu", "入账前已折旧"},
};

QString Name(const char* latin) { return QString::fromLatin1(latin); }

// The columns that tell the rows apart, with a text as wide as the most room each may claim. The
// code and the name are measured by the longest the run wrote; 规格 (the model) is not, so that
// a long one never takes the room of the others.
struct IdentifierCap {
    const char* field;
    const char* cap;
    QString DepreciationRun::Written::*longest;
};
const IdentifierCap IdentifierCaps[] = {{"zcCode", "GD-0000-AA-000000-00", &DepreciationRun::Written::LongestCode},
                                        {"zcName", "资产名称资产名称资产名称", &DepreciationRun::Written::LongestName},
                                        {"zcGuiGe", "规格型号规格型号", nullptr}};

// Room beside a column's text for the cell's margins (three pixels a side) and a little air: kept
// small, so that the default columns with six-digit figures fit a grid at 1024 pixels.
constexpr int CellPadding = 8;

int NodeID(const QTreeWidgetItem* node) { return node->data(0, IDRole).toInt(); }

}  // namespace

TzcGetOld::TzcGetOld(QWidget* parent)
    : TBaseForm(parent),
      actSearch(new QAction(QStringLiteral("计提折旧"), this)),
      actExport(new QAction(QStringLiteral("导出"), this)),
      ADOQuery1(&DM->AdoConn),
      ui(std::make_unique<Ui::TzcGetOld>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("zcGetOld"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    actSearch->setObjectName(QStringLiteral("actSearch"));
    actExport->setObjectName(QStringLiteral("actExport"));
    ImageLists::SetCommon(actSearch, 70);
    ImageLists::SetCommon(actExport, 14);

    dxbbSearch = AddBarButton(actSearch, QStringLiteral("dxbbSearch"));
    dxbbPrint = AddBarButton(ActionList1->actPrint, QStringLiteral("dxbbPrint"));
    dxbbExport = AddBarButton(actExport, QStringLiteral("dxbbExport"));
    dxbbClose = AddBarButton(ActionList1->actClose, QStringLiteral("dxbbClose"));
    TActionList::Bind(actSearch, [this] { actSearchExecute(); });
    TActionList::Bind(ActionList1->actPrint, [this] { actPrintExecute(); });
    TActionList::Bind(actExport, [this] { actExportExecute(); });
    TActionList::Bind(ActionList1->actClose, [this] { actCloseExecute(); });
    // An incomplete month stays in the box until the run refuses it, left or not.
    ui->dxbbDate->SetKeepsTextThatIsNoDate(true);

    dxbbzcTypeTree = new TreeList(this);
    dxbbzcTypeTree->setObjectName(QStringLiteral("dxbbzcTypeTree"));
    dxbbDepTree = new TreeList(this);
    dxbbDepTree->setObjectName(QStringLiteral("dxbbDepTree"));
    SetUpTreeCombo(ui->dxbbzcType, dxbbzcTypeTree, &TzcGetOld::dxbbzcTypeCanSelectNode);
    SetUpTreeCombo(ui->dxbbDep, dxbbDepTree, &TzcGetOld::dxbbDepCanSelectNode);

    tvMain = ui->cxGrid1;
    SetUpGrid();
    RMReport1.SetDataSet(&ADOQuery1);
    RMReport1.SetOnGetValue([this](const QString& name, QVariant& value) { return RMReport1GetValue(name, value); });
}

TzcGetOld::~TzcGetOld() = default;

QToolButton* TzcGetOld::AddBarButton(QAction* action, const QString& name)
{
    ui->dxBarManager1Bar1->addAction(action);
    auto* button = qobject_cast<QToolButton*>(ui->dxBarManager1Bar1->widgetForAction(action));
    button->setObjectName(name);
    return button;
}

void TzcGetOld::SetUpTreeCombo(QToolButton* combo, TreeList* tree, bool (TzcGetOld::*select)(QTreeWidgetItem*))
{
    tree->AddColumn(QStringLiteral("colCaption"), QString());
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setSortingEnabled(false);
    tree->setMinimumSize(260, 320);
    auto* menu = new QMenu(combo);
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(tree);
    menu->addAction(holder);
    combo->setMenu(menu);
    const auto choose = [this, select](QTreeWidgetItem* node, int) { (this->*select)(node); };
    GuardedConnect(tree, &QTreeWidget::itemClicked, this, choose);
    GuardedConnect(tree, &QTreeWidget::itemActivated, this, choose);
}

void TzcGetOld::SetUpGrid()
{
    for (const ColumnDef& c : GridColumns) {
        const QString name = QStringLiteral("tvMain") + Name(c.field);
        tvMain->AddColumn(name, Name(c.field), QString::fromUtf8(c.caption), c.visible);
        tvMain->SetColumnInChooser(name, c.inChooser);
    }
    for (const char* field : MoneyColumns) tvMain->SetColumnFormat(QStringLiteral("tvMain") + Name(field), MoneyFormat);
    for (const char* field : SummedColumns) tvMain->SetColumnFormat(QStringLiteral("tvMain") + Name(field), CurrencyFormat);
    tvMain->SetColumnFormat(QStringLiteral("tvMainzcInZDate"), QStringLiteral("yyyy-mm-dd"));
    // Stored as text; the grid shows them as they are, the export writes numbers.
    tvMain->SetColumnExportAsNumber(QStringLiteral("tvMainCurrMonth"), true);
    tvMain->SetColumnExportAsNumber(QStringLiteral("tvMainCurrYear"), true);
    tvMain->SetSummary(QStringLiteral("tvMainTypeName"), SummaryKind::Count, QStringLiteral("共计【0】条记录"));
    for (const char* field : SummedColumns)
        tvMain->SetSummary(QStringLiteral("tvMain") + Name(field), SummaryKind::Sum, MoneyFormat);
    tvMain->SetQuery(&ADOQuery1);
    tvMain->SetColumnFiltering(false);
    tvMain->SetAutoWidth(true);
    // The shares: names and money wide, month and year narrow.
    const std::pair<const char*, int> shares[] = {{"TypeName", 100}, {"zcCode", 70},       {"zcName", 140},
                                                  {"zcGuiGe", 70},   {"OldTypeName", 100}, {"zcInZDate", 85},
                                                  {"zcUseYear", 55}, {"CurrMonth", 45},    {"CurrYear", 45}};
    for (const auto& [field, width] : shares) tvMain->SetColumnWidth(QStringLiteral("tvMain") + Name(field), width);
    for (const char* field : MoneyColumns) tvMain->SetColumnWidth(QStringLiteral("tvMain") + Name(field), 90);
    for (const ColumnDef& c : GridColumns)
        if (*c.caption) SetLeastWidth(QStringLiteral("tvMain") + Name(c.field), 0);
    const QFontMetrics metrics = tvMain->View()->fontMetrics();
    SetLeastWidth(QStringLiteral("tvMainzcInZDate"), metrics.horizontalAdvance(QStringLiteral("0000-00-00")));
    SetLeastWidth(QStringLiteral("tvMainOldTypeName"), metrics.horizontalAdvance(QStringLiteral("双倍余额递减法")));
    KeepIdentifiersReadable({});
    tvMain->SetRowHeight(25);
    tvMain->SetHeaderHeight(30);
    tvMain->SetFooterVisible(true);
}

void TzcGetOld::ShowZcGetOld()
{
    auto form = std::make_unique<TzcGetOld>();
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    form->FormShow();
    form->exec();
}

// ---- opening

void TzcGetOld::FormShow()
{
    tvMain->SetColumnVisible(QStringLiteral("tvMainYiZheJiu"), false);
    tvMain->SetColumnInChooser(QStringLiteral("tvMainYiZheJiu"), false);
    ui->dxbbDate->SetDate(QDate::currentDate());
    TypeFilterIDs.clear();
    DepFilterIDs.clear();
    ui->dxbbzcType->setText(QString());
    ui->dxbbDep->setText(QString());
    dxbbzcTypeTree->ClearNodes();
    FillTypeTree(nullptr);
    dxbbDepTree->ClearNodes();
    FillDepTree(nullptr);
    // Only a table that holds rows is emptied, and only where it may be: a read-only database
    // keeps the last run's rows rather than refusing a change the clerk never asked for.
    if (!DM->AdoConn.ReadOnly() && RecordExists(QStringLiteral("select 1 from GetJTOld limit 1")))
        ExecSQL(QStringLiteral("Delete From GetJTOld"));
}

// ---- the tree combos

void TzcGetOld::FillTypeTree(QTreeWidgetItem* ParentNode)
{
    QSet<int> placed;
    FillTree(dxbbzcTypeTree, QStringLiteral("AssetType"), ParentNode, placed);
}

void TzcGetOld::FillDepTree(QTreeWidgetItem* ParentNode)
{
    QSet<int> placed;
    FillTree(dxbbDepTree, QStringLiteral("Dep"), ParentNode, placed);
}

void TzcGetOld::FillTree(TreeList* tree, const QString& table, QTreeWidgetItem* parent, QSet<int>& placed)
{
    const auto query = CreateOpenQuery(parent ? QStringLiteral("select * from ") + table + QStringLiteral(" where PID=") +
                                                    QString::number(NodeID(parent))
                                              : QStringLiteral("select * From ") + table + QStringLiteral(" where PID=0"));
    const int idField = query->FindField(QStringLiteral("ID"));
    const int pidField = query->FindField(QStringLiteral("PID"));
    const int captionField = query->FindField(QStringLiteral("Caption"));
    for (int row = 0; row < query->RecordCount(); ++row) {
        const int id = int(query->Value(row, idField).toLongLong());
        // A row with ID 0 under PID 0 would be its own child: each row is placed once.
        if (placed.contains(id)) continue;
        placed.insert(id);
        auto* node = new QTreeWidgetItem;
        node->setText(0, query->Text(row, captionField));
        node->setData(0, IDRole, id);
        node->setData(0, PIDRole, int(query->Value(row, pidField).toLongLong()));
        node->setIcon(0, ImageLists::Common(NodeImage));
        if (parent) parent->insertChild(0, node);
        else tree->insertTopLevelItem(0, node);
        FillTree(tree, table, node, placed);
        if (!parent) node->setExpanded(true);
    }
}

void TzcGetOld::AddChildTypes(int ID)
{
    QSet<int> visited{ID};
    AddChildIDs(QStringLiteral("AssetType"), ID, TypeFilterIDs, visited);
}

void TzcGetOld::AddChildDeps(int ID)
{
    QSet<int> visited{ID};
    AddChildIDs(QStringLiteral("Dep"), ID, DepFilterIDs, visited);
}

void TzcGetOld::AddChildIDs(const QString& table, int ID, QStringList& list, QSet<int>& visited)
{
    if (ID < 1) return;
    const auto query = CreateOpenQuery(QStringLiteral("select * From ") + table + QStringLiteral(" where PID=") + QString::number(ID));
    const int idField = query->FindField(QStringLiteral("ID"));
    for (int row = 0; row < query->RecordCount(); ++row) {
        const int child = int(query->Value(row, idField).toLongLong());
        if (visited.contains(child)) continue;
        visited.insert(child);
        list << QString::number(child);
        AddChildIDs(table, child, list, visited);
    }
}

bool TzcGetOld::dxbbzcTypeCanSelectNode(QTreeWidgetItem* Node)
{
    return SelectNode(ui->dxbbzcType, Node, QStringLiteral("AssetType"), TypeFilterIDs);
}

bool TzcGetOld::dxbbDepCanSelectNode(QTreeWidgetItem* Node)
{
    return SelectNode(ui->dxbbDep, Node, QStringLiteral("Dep"), DepFilterIDs);
}

bool TzcGetOld::SelectNode(QToolButton* combo, QTreeWidgetItem* node, const QString& table, QStringList& filter)
{
    // A node that cannot be chosen leaves the shown choice and its filter as they were, so that
    // the run always filters on what the combo shows.
    if (!node || NodeID(node) < 0 || node->text(0).isEmpty()) return false;
    const int id = NodeID(node);
    filter.clear();
    if (id > 1) {
        QSet<int> visited{id};
        AddChildIDs(table, id, filter, visited);
        filter << QString::number(id);
    }
    combo->setText(node->text(0));
    combo->setToolTip(node->text(0));
    if (combo->menu()) combo->menu()->hide();
    return true;
}

// ---- the run

// The grid shows the rows from the table. A failed delete keeps the last run's rows and shows the
// execute routine's failure box; a later failure leaves the table emptied, and the grid must not go
// on showing the last run's rows.
void TzcGetOld::actSearchExecute()
{
    // The month is the date as it stands typed in the box, whether or not the box was left.
    const QDate month = ui->dxbbDate->Date();
    if (!month.isValid()) {
        ShowMsg(QStringLiteral("请输入完整的计提月份（年-月-日）！"), 0);
        ui->dxbbDate->setFocus();
        return;
    }
    ui->dxbbDate->SetDate(month);
    HourGlass hourGlass;
    DepreciationRun run(DM->AdoConn);
    try {
        run.Execute(month, {TypeFilterIDs, DepFilterIDs, ui->dxbbzcCode->text()});
    } catch (const DepreciationRun::DeleteFailed& e) {
        hourGlass.Restore();
        ShowSqlFailure(e.message());
        return;
    } catch (...) {
        runMonth_ = month;
        try {
            OpenRows({});
        } catch (...) {
            ADOQuery1.Close();
        }
        throw;
    }
    runMonth_ = month;
    OpenRows(run.WrittenRows());
}

// A run of more rows than the threshold is read as it is shown, keyed by the rows' place in
// GetJTOld; the money columns are read whole with the keys, for their totals and widths. Nothing
// indexes the rows by code, so they are counted by their keys.
void TzcGetOld::OpenRows(const DepreciationRun::Written& written)
{
    QStringList money;
    for (const char* field : MoneyColumns) money << Name(field);
    ADOQuery1.SetGridMode(GridMode::ListThreshold(), QStringLiteral("RowKey"), money, Query::GridCounting::ReadKeys);
    OpenQuery(ADOQuery1, DepreciationRun::RowsSQL());
    for (const auto& [field, label] : DisplayLabels) {
        const int index = ADOQuery1.FindField(Name(field));
        if (index >= 0) ADOQuery1.SetDisplayLabel(index, QString::fromUtf8(label));
    }
    KeepMoneyWhole();
    // The row count under the first column stands whole, as the totals do.
    SetLeastWidth(QStringLiteral("tvMainTypeName"), tvMain->FooterNeededWidth(QStringLiteral("tvMainTypeName")) - CellPadding);
    KeepNumbersWhole(written);
    KeepIdentifiersReadable(written);
}

// No column is narrower than its header's text, nor than the text given (a cell's widest).
void TzcGetOld::SetLeastWidth(const QString& name, int textWidth)
{
    const QHeaderView* header = tvMain->View()->horizontalHeader();
    const int headerMargins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int caption = header->fontMetrics().horizontalAdvance(tvMain->ColumnCaption(name));
    tvMain->SetColumnMinWidth(name, std::max(textWidth, caption) + std::max(CellPadding, headerMargins));
}

// The identifiers are at least as wide as their header and the longest value the run wrote, up to
// a cap, and in a narrow window the other columns give way first. The run measured the values as
// it wrote them, so the rows are not read again.
void TzcGetOld::KeepIdentifiersReadable(const DepreciationRun::Written& written)
{
    const QFontMetrics metrics = tvMain->View()->fontMetrics();
    for (const IdentifierCap& c : IdentifierCaps) {
        const int widest = c.longest ? metrics.horizontalAdvance(written.*c.longest) : 0;
        const QString name = QStringLiteral("tvMain") + Name(c.field);
        SetLeastWidth(name, std::min(widest, metrics.horizontalAdvance(QString::fromUtf8(c.cap))));
    }
}

// The number columns without a fixed format are never cut either: they are sized by the smallest
// and the largest value the run wrote, whose texts are the widest of whole numbers and of the short
// figures a register holds there (a long fraction between them may still be cut).
void TzcGetOld::KeepNumbersWhole(const DepreciationRun::Written& written)
{
    const QFontMetrics metrics = tvMain->View()->fontMetrics();
    for (const auto& [field, range] : written.Ranges) {
        const QString name = QStringLiteral("tvMain") + field;
        const int index = ADOQuery1.FindField(field);
        if (index < 0 || tvMain->ColumnByName(name) < 0) continue;
        const GridColumn& column = tvMain->Column(name);
        int widest = 0;
        for (const double value : {range.first, range.second})
            widest = std::max(widest, metrics.horizontalAdvance(GridCell::TextOf(value, ADOQuery1.Kind(index), column)));
        SetLeastWidth(name, widest);
    }
}

// Money is never cut: each money column is at least as wide as its widest figure and its total,
// and in a narrow window the other columns give way. The widest figures are those of the largest
// and the smallest value, so only those two are measured.
void TzcGetOld::KeepMoneyWhole()
{
    const QFontMetrics metrics = tvMain->View()->fontMetrics();
    for (const char* field : MoneyColumns) {
        const QString name = QStringLiteral("tvMain") + Name(field);
        const int column = tvMain->ColumnByName(name);
        const int index = ADOQuery1.FindField(Name(field));
        int largest = -1, smallest = -1;
        double high = 0, low = 0;
        for (int row = 0; index >= 0 && row < ADOQuery1.RecordCount(); ++row) {
            const double value = ADOQuery1.RawValue(row, index).toDouble();
            if (largest < 0 || value > high) largest = row, high = value;
            if (smallest < 0 || value < low) smallest = row, low = value;
        }
        int widest = 0;
        for (const int row : {largest, smallest})
            if (row >= 0) widest = std::max(widest, metrics.horizontalAdvance(tvMain->Model()->CellText(row, column)));
        SetLeastWidth(name, std::max(widest, tvMain->FooterNeededWidth(name) - CellPadding));
    }
}

// ---- printing and export

void TzcGetOld::actPrintExecute()
{
    if (!ADOQuery1.Active() || ADOQuery1.IsEmpty()) {
        ShowMsg(QStringLiteral("没有相关的固定资产信息，请查询出数据再执行打印报表操作！"), 0);
        return;
    }
    RMReport1.SetModifyPrepared(true);
    try {
        RMReport1.LoadFromFile(PathHelper::Resolve(DM->AppPath, TemplateFile));
    } catch (const ReportError& e) {
        ShowMsg(e.message(), 2);
        return;
    }
    RMReport1.ShowPreview(this);
}

bool TzcGetOld::RMReport1GetValue(const QString& ParName, QVariant& ParValue) const
{
    const QDate month = runMonth_.isValid() ? runMonth_ : ui->dxbbDate->Date();
    const QString text = Formats::DateTime(QDateTime(month, QTime(0, 0)), QStringLiteral("yyyy年mm月"));
    if (ParName.compare(QStringLiteral("计提年月"), Qt::CaseInsensitive) == 0)
        ParValue = QStringLiteral("计提年月：") + text;
    else if (ParName.compare(QStringLiteral("aaa"), Qt::CaseInsensitive) == 0)
        ParValue = QStringLiteral("(计提年月：") + text + u')';
    else if (ParName.compare(QStringLiteral("mhtitle"), Qt::CaseInsensitive) == 0)
        ParValue = CompanyInfoRec.Name + QStringLiteral("固定资产计提折旧报表");
    else
        return false;
    return true;
}

void TzcGetOld::actExportExecute()
{
    AskAndExportGrid(*tvMain, QStringLiteral("导出"), this);
}

void TzcGetOld::actCloseExecute() { close(); }

void TzcGetOld::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TBaseForm::keyPressEvent(event);
}
