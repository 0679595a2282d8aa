#include "uzcGetOld.h"
#include <QKeyEvent>
#include "ui_uzcGetOld.h"
#include "MoneyRound.h"
#include "uCacleJTZJ.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/db/TableInsert.h"
#include "platform/os/PathHelper.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/Prompts.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridExport.h"
#include "platform/widgets/TreeList.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace {

const QString RowsSQL = QStringLiteral(
    "select a.*,b.Caption as TypeName,c.Caption as OldTypeName,d.Caption As DepName\n"
    "From ((GetJTOld a left join AssetType b ON a.zcTypeID=b.ID)\n"
    "     left join dictory c ON a.zcOldTypeID=c.ID)\n"
    "     left join Dep d ON a.zcUseDepID=d.id\n"
    "Order by a.zcCode");

const QString TemplateFile = QStringLiteral("report\\AssetGetOld.rmf");
const QString MoneyFormat = QStringLiteral(",0.00;-,0.00");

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

// The asset columns a run copies into its row, in the order they are copied.
enum class CopyKind { Text, Integer, Float, Money, Date };
struct CopiedColumn {
    const char* target;
    const char* source;
    CopyKind kind;
};
const CopiedColumn CopiedColumns[] = {
    {"zcCode", "zcCode", CopyKind::Text},           {"zcName", "zcName", CopyKind::Text},
    {"zcGuiGe", "zcGuiGe", CopyKind::Text},         {"zcInZDate", "zcInZDate", CopyKind::Date},
    {"zcUseYear", "zcUseYear", CopyKind::Integer},  {"zcNetsalvage", "zcNetsalvage", CopyKind::Float},
    {"zcCanValue", "zcCanValue", CopyKind::Money},  {"zcQuantity", "zcQuantity", CopyKind::Float},
    {"zcPrice", "zcPrice", CopyKind::Money},        {"zcAmount", "zcAmount", CopyKind::Money},
    {"zcOldTypeID", "zcOldTypeID", CopyKind::Integer}, {"zcTypeID", "zcTypeID", CopyKind::Integer},
    {"zcUseDepID", "zcUseDepID", CopyKind::Integer}, {"YiZheJiu", "zcYiZheJiu", CopyKind::Money},
};

QString Name(const char* latin) { return QString::fromLatin1(latin); }

// The columns of GetJTOld a run writes.
QStringList WrittenColumns()
{
    QStringList columns = {QStringLiteral("ID"), QStringLiteral("zcID")};
    for (const CopiedColumn& c : CopiedColumns) columns << Name(c.target);
    for (const char* computed : {"CurrMonth", "CurrYear", "ThisMonthMoney", "LeiJiMoney", "JingValue"}) columns << Name(computed);
    return columns;
}

// The asset columns a run reads: those its calculation needs and those it copies. The run reads
// every asset of the register, so it reads no column it does not use.
QString ReadColumns()
{
    QStringList columns = {QStringLiteral("ID"),         QStringLiteral("zcUseYear"),  QStringLiteral("zcInZDate"),
                           QStringLiteral("zcAmount"),   QStringLiteral("zcNetsalvage"), QStringLiteral("zcYiZheJiu"),
                           QStringLiteral("zcOldTypeID")};
    for (const CopiedColumn& c : CopiedColumns)
        if (!columns.contains(Name(c.source), Qt::CaseInsensitive)) columns << Name(c.source);
    return columns.join(u',');
}

// A Null of the asset row becomes an empty text, 0, or for a date day 0 (1899-12-30). Each value
// goes to the row in its stored form: a stored text as its UTF-8 bytes, without a round trip
// through QString.
void CopyValue(TableInsert& row, int target, const Field& field, CopyKind kind)
{
    switch (kind) {
    case CopyKind::Text:
        if (const auto utf8 = field.AsUtf8())
            row.SetText(target, *utf8);
        else if (field.IsNull())
            row.SetText(target, {});
        else
            row.SetValue(target, field.AsString());
        return;
    case CopyKind::Integer: row.SetInteger(target, field.AsInteger()); return;
    case CopyKind::Float: row.SetFloat(target, field.AsFloat()); return;
    case CopyKind::Money: row.SetFloat(target, RoundMoney(field.AsFloat())); return;
    case CopyKind::Date: {
        QDate date;
        QTime time;
        if (!field.AsDateParts(date, time)) date = QDate(1899, 12, 30), time = QTime(0, 0);
        row.SetDateTime(target, date, time);
        return;
    }
    }
}

int ClampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int NodeID(const QTreeWidgetItem* node) { return node->data(0, IDRole).toInt(); }

}  // namespace

TzcGetOld::TzcGetOld(QWidget* parent)
    : TBaseForm(parent),
      actSearch(new QAction(QStringLiteral("计提折旧"), this)),
      actExport(new QAction(QStringLiteral("导出"), this)),
      ADOQuery1(&DM->AdoConn),
      qryOriginal(&DM->AdoConn),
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
    // The first column carries the row count in the footer: it keeps room for it, the others share
    // the rest, the name and the date never too narrow to read.
    tvMain->SetKeptWidth(QStringLiteral("tvMainTypeName"), 120);
    // The shares: names and money wide, month and year narrow.
    const std::pair<const char*, int> shares[] = {{"zcCode", 70},   {"zcName", 140},        {"zcGuiGe", 70},
                                                  {"OldTypeName", 100}, {"zcInZDate", 85},  {"zcUseYear", 55},
                                                  {"CurrMonth", 45}, {"CurrYear", 45}};
    for (const auto& [field, width] : shares) tvMain->SetColumnWidth(QStringLiteral("tvMain") + Name(field), width);
    for (const char* field : MoneyColumns) tvMain->SetColumnWidth(QStringLiteral("tvMain") + Name(field), 90);
    const QFontMetrics metrics = tvMain->View()->fontMetrics();
    constexpr int Padding = 12;
    const auto least = [&](const char* field, const QString& sample) {
        tvMain->SetColumnMinWidth(QStringLiteral("tvMain") + Name(field), metrics.horizontalAdvance(sample) + Padding);
    };
    least("zcName", QStringLiteral("资产名称资产名称"));
    least("zcInZDate", QStringLiteral("0000-00-00"));
    least("OldTypeName", QStringLiteral("双倍余额递减法"));
    least("zcUseYear", QStringLiteral("使用年限"));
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

std::uint8_t TzcGetOld::MethodOf(qint64 OldTypeID, int UseYears)
{
    switch (OldTypeID) {
    case 39: return TGetOldOptions::MethodStraightLine;
    case 40: return TGetOldOptions::MethodSumOfYears;
    case 41: return UseYears > 2 ? TGetOldOptions::MethodDoubleDeclining : TGetOldOptions::MethodStraightLine;
    default: return TGetOldOptions::MethodNone;
    }
}

// ---- opening

void TzcGetOld::FormShow()
{
    tvMain->SetColumnVisible(QStringLiteral("tvMainYiZheJiu"), false);
    tvMain->SetColumnInChooser(QStringLiteral("tvMainYiZheJiu"), false);
    ui->dxbbDate->setDate(QDate::currentDate());
    TypeFilterIDs.clear();
    DepFilterIDs.clear();
    ui->dxbbzcType->setText(QString());
    ui->dxbbDep->setText(QString());
    dxbbzcTypeTree->ClearNodes();
    FillTypeTree(nullptr);
    dxbbDepTree->ClearNodes();
    FillDepTree(nullptr);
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

// The run is one transaction from the delete of the last run's rows to the last new row, so that
// a run of another copy of the program cannot mix its rows in. The assets are read one at a time
// and each row goes straight to the table; the grid then shows the rows from the table.
void TzcGetOld::actSearchExecute()
{
    HourGlass hourGlass;
    Connection& conn = DM->AdoConn;
    const LargePageCache cache(conn, 64 * 1024);
    conn.BeginTrans();
    if (!DeleteLastRun(hourGlass)) return;
    runMonth_ = ui->dxbbDate->date();
    try {
        conn.Execute(QStringLiteral("savepoint NewRows"));
        AppendRows();
        conn.CommitTrans();
    } catch (...) {
        KeepOnlyTheDelete();
        // The last run's rows are gone from the table: the grid must not go on showing them.
        try {
            OpenRows();
        } catch (...) {
            ADOQuery1.Close();
        }
        throw;
    }
    OpenRows();
}

// Appending to rows that could not be deleted would mix two runs in one list: a failed delete
// ends the run with the last rows kept, and shows the execute routine's failure box.
bool TzcGetOld::DeleteLastRun(HourGlass& hourGlass)
{
    Connection& conn = DM->AdoConn;
    try {
        conn.Execute(QStringLiteral("Delete From GetJTOld"));
        return true;
    } catch (const std::exception& e) {
        try {
            conn.RollbackTrans();
        } catch (const std::exception&) {
            // Nothing was written either way.
        }
        hourGlass.Restore();
        ShowSqlFailure(QString::fromUtf8(e.what()));
        return false;
    }
}

// A failed run writes none of its rows; the table stays emptied as at the start of every run.
// When SQLite has already ended the transaction on its own, nothing of the run is left either.
void TzcGetOld::KeepOnlyTheDelete()
{
    Connection& conn = DM->AdoConn;
    try {
        conn.Execute(QStringLiteral("rollback to NewRows"));
        conn.CommitTrans();
    } catch (const std::exception&) {
        try {
            conn.RollbackTrans();
        } catch (const std::exception&) {
            // SQLite has ended the transaction itself: nothing of the run is left to undo.
        }
    }
}

QString TzcGetOld::AssetFilter() const
{
    const auto idCondition = [](const QString& column, const QStringList& ids) {
        return ids.isEmpty() ? QStringLiteral(" and 1=1 ") : QStringLiteral(" and ") + column + QStringLiteral(" in (") + ids.join(u',') + u')';
    };
    const QString code = Formats::TrimControls(ui->dxbbzcCode->text());
    const QString codeCondition = code.isEmpty() ? QStringLiteral(" and 1=1 ") : QStringLiteral(" and zcCode=") + SqlText::Quoted(code);
    return idCondition(QStringLiteral("zcTypeID"), TypeFilterIDs) + idCondition(QStringLiteral("zcUseDepID"), DepFilterIDs) +
           codeCondition;
}

// The fields a run reads and the columns it writes, found by name once per run rather than once
// per asset. The fields read the asset the run stands on; the columns are those of the row insert.
struct TzcGetOld::TRunFields {
    TRunFields(Query& asset, TableInsert& row)
        : Row(row),
          AssetID(asset.FieldByName(QStringLiteral("ID"))),
          UseYear(asset.FieldByName(QStringLiteral("zcUseYear"))),
          InZDate(asset.FieldByName(QStringLiteral("zcInZDate"))),
          Amount(asset.FieldByName(QStringLiteral("zcAmount"))),
          Netsalvage(asset.FieldByName(QStringLiteral("zcNetsalvage"))),
          YiZheJiu(asset.FieldByName(QStringLiteral("zcYiZheJiu"))),
          OldTypeID(asset.FieldByName(QStringLiteral("zcOldTypeID"))),
          ID(row.Column(QStringLiteral("ID"))),
          zcID(row.Column(QStringLiteral("zcID"))),
          CurrMonth(row.Column(QStringLiteral("CurrMonth"))),
          CurrYear(row.Column(QStringLiteral("CurrYear"))),
          ThisMonthMoney(row.Column(QStringLiteral("ThisMonthMoney"))),
          LeiJiMoney(row.Column(QStringLiteral("LeiJiMoney"))),
          JingValue(row.Column(QStringLiteral("JingValue")))
    {
        for (const CopiedColumn& c : CopiedColumns)
            Copied.push_back({row.Column(Name(c.target)), asset.FieldByName(Name(c.source)), c.kind});
    }

    struct Copy {
        int target;
        Field source;
        CopyKind kind;
    };
    TableInsert& Row;
    Field AssetID, UseYear, InZDate, Amount, Netsalvage, YiZheJiu, OldTypeID;
    int ID, zcID, CurrMonth, CurrYear, ThisMonthMoney, LeiJiMoney, JingValue;
    std::vector<Copy> Copied;
};

void TzcGetOld::AppendRows()
{
    if (!GetOldOptions) CreateGetOldOptions();
    TableInsert qryOld(DM->AdoConn, QStringLiteral("GetJTOld"), WrittenColumns());
    qryOriginal.SetConnection(&DM->AdoConn);
    qryOriginal.SetSQL(QStringLiteral(" select ") + ReadColumns() + QStringLiteral(" From Asset where not IsClear ") + AssetFilter());
    std::optional<TRunFields> fields;
    qryOriginal.ForEachRow([&] {
        if (!fields) fields.emplace(qryOriginal, qryOld);
        AppendRow(*fields);
    });
}

void TzcGetOld::AppendRow(TRunFields& fields)
{
    QString guid;
    NewGuidString(guid);
    fields.Row.SetValue(fields.ID, guid);
    fields.Row.SetInteger(fields.zcID, fields.AssetID.AsInteger());
    CopyAssetColumns(fields);
    Calculate(fields);
    fields.Row.Execute();
}

void TzcGetOld::CopyAssetColumns(TRunFields& fields)
{
    for (const TRunFields::Copy& c : fields.Copied) CopyValue(fields.Row, c.target, c.source, c.kind);
}

void TzcGetOld::Calculate(TRunFields& fields)
{
    TGetOldOptions& calc = *GetOldOptions;
    const int useYears = ClampToInt(fields.UseYear.AsInteger());
    calc.UseYears = useYears;
    QDate startDate;
    QTime startTime;
    fields.InZDate.AsDateParts(startDate, startTime);
    calc.SetStartDate(DateToTDateTime(startDate));
    calc.AccrualDate = DateToTDateTime(runMonth_);
    calc.OriginalValue = RoundMoney(fields.Amount.AsFloat());
    calc.SetResidualRate(fields.Netsalvage.AsFloat());
    calc.PriorDepreciation = RoundMoney(fields.YiZheJiu.AsFloat());
    calc.SetMethod(MethodOf(fields.OldTypeID.AsInteger(), useYears));
    calc.Calculate();

    fields.Row.SetText(fields.CurrMonth, std::to_string(calc.Months));
    fields.Row.SetText(fields.CurrYear, std::to_string(calc.Years));
    fields.Row.SetFloat(fields.ThisMonthMoney, RoundMoney(calc.ThisMonth));
    fields.Row.SetFloat(fields.LeiJiMoney, RoundMoney(calc.Accumulated));
    fields.Row.SetFloat(fields.JingValue, RoundMoney(calc.OriginalValue - calc.Accumulated));
}

void TzcGetOld::OpenRows()
{
    OpenQuery(ADOQuery1, RowsSQL);
    for (const auto& [field, label] : DisplayLabels) {
        const int index = ADOQuery1.FindField(Name(field));
        if (index >= 0) ADOQuery1.SetDisplayLabel(index, QString::fromUtf8(label));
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
    const QDate month = runMonth_.isValid() ? runMonth_ : ui->dxbbDate->date();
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
    const QString file = CurrentPrompts().SaveFileName(QStringLiteral("导出"), QString(),
                                                       QStringLiteral("Microsoft Excel 文件 (*.xlsx)"), QStringLiteral("xlsx"));
    if (file.isEmpty()) return;
    HourGlass hourGlass;
    ExportGridToExcel(*tvMain, file);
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
