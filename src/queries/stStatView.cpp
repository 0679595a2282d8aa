#include "stStatView.h"
#include "core/uExportWait.h"
#include "core/uQueryWait.h"
#include "ui_stStatView.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "platform/db/ColumnOrigin.h"
#include "platform/db/SqlText.h"
#include "platform/os/PathHelper.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ImageLists.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridMode.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridCategoryRow.h"
#include "platform/widgets/VerticalGridComboRow.h"
#include "platform/widgets/VerticalGridDateRow.h"
#include "platform/widgets/VerticalGridTextRow.h"
#include "platform/text/PlainText.h"
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolBar>
#include <algorithm>

namespace {

const FormRegistry::Registration registration(TfrmSearchEmbForm::ClassName(),
                                              [](QWidget* owner) -> QWidget* { return new TfrmSearchEmbForm(owner); });

const QString TextEditType = QStringLiteral("TcxTextEdit");
const QString ComboType = QStringLiteral("TcxImageComboBox");
const QString DateEditType = QStringLiteral("TcxDateEdit");
const QString WhereMark = QStringLiteral("where 1=1");
constexpr int RowImage = 45;
constexpr int DateRowImage = 58;
constexpr qint64 NoChoice = -1;

// Read-only, a footer whose summary the user may change, the filter bar always shown and no
// filter buttons in the column headers.
void SetUpResultGrid(DataGrid* grid)
{
    grid->SetFooterVisible(true);
    grid->SetFooterMenu(true);
    grid->SetHeaderFilterButtons(false);
}

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// The value of a filled date row; Null and an empty text give an invalid date.
QDate GivenDate(const VerticalGridRow* row)
{
    const auto* dateRow = qobject_cast<const VerticalGridDateRow*>(row);
    if (!dateRow || dateRow->IsNull() || PlainText::TrimControls(dateRow->Text()).isEmpty()) return {};
    return dateRow->Date();
}

QList<VerticalGridDateRow*> DateChildren(const VerticalGridRow* group)
{
    QList<VerticalGridDateRow*> rows;
    for (VerticalGridRow* child : group->Children())
        if (auto* dateRow = qobject_cast<VerticalGridDateRow*>(child)) rows << dateRow;
    return rows;
}

}  // namespace

TfrmSearchEmbForm::TfrmSearchEmbForm(QWidget* owner)
    : QWidget(owner), qryUnit(&DM->AdoConn), qryTemp(&DM->AdoConn), ui(std::make_unique<Ui::TfrmSearchEmbForm>())
{
    // Both run SQL that users stored with the query definitions: it may read, never change anything.
    qryUnit.SetReadOnly(true);
    qryTemp.SetReadOnly(true);
    ui->setupUi(this);
    QToolBar* bar = ui->barQuery;
    btnQuery = bar->addAction(QStringLiteral("查询"));
    bar->addSeparator();
    dxBarButton1 = bar->addAction(QStringLiteral("统计图"));
    dxBarButton1->setVisible(false);
    btnImport = bar->addAction(QStringLiteral("导出"));
    bar->addSeparator();
    btnClear = bar->addAction(QStringLiteral("清除"));
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    dxBarButton1->setObjectName(QStringLiteral("dxBarButton1"));
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnClear->setObjectName(QStringLiteral("btnClear"));
    const std::pair<QAction*, int> images[] = {{btnQuery, 70}, {dxBarButton1, 35}, {btnImport, 14}, {btnClear, 13}};
    for (const auto& [action, image] : images) ImageLists::SetCommon(action, image);

    pnlWhere = ui->pnlWhere;
    vgWhere = ui->vgWhere;
    vgWhere->SetBandsView(true);
    vgWhere->SetCategoryColors(palette().color(QPalette::Window), palette().color(QPalette::WindowText));
    grdData = ui->grdData;
    SetUpResultGrid(grdData);
    grdData->SetQuery(&qryUnit);
    // A large result is read as it is shown; a smaller one is loaded whole.
    qryUnit.SetGridMode(GridMode::Threshold);
    ui->splWhere->setStretchFactor(1, 1);

    GuardedConnect(btnQuery, &QAction::triggered, this, &TfrmSearchEmbForm::btnQueryClick);
    GuardedConnect(btnImport, &QAction::triggered, this, &TfrmSearchEmbForm::btnImportClick);
    GuardedConnect(btnClear, &QAction::triggered, this, &TfrmSearchEmbForm::btnClearClick);
    GuardedConnect(vgWhere, &VerticalGrid::KeyPressed, this, [this](QKeyEvent* key) { vgWhereKeyDown(key); });
}

TfrmSearchEmbForm::~TfrmSearchEmbForm() = default;

// ---- the filter rows

void TfrmSearchEmbForm::BuildParamRows(const QString& Id)
{
    if (Id.isEmpty()) return;
    OpenQuery(qryUnit, QStringLiteral("select Id, iMainId, cParamDesc, cParamName, cComType, cSQL from SearchParam where iMainId = ") +
                           SqlText::Integer(Id.toLongLong()));
    pnlWhere->setVisible(!qryUnit.IsEmpty());
    for (int row = 0; row < qryUnit.RecordCount(); ++row) {
        qryUnit.MoveTo(row);
        AddParamRows(PlainText::TrimControls(qryUnit.FieldByName(QStringLiteral("cParamDesc")).AsString()),
                     PlainText::TrimControls(qryUnit.FieldByName(QStringLiteral("cParamName")).AsString()),
                     PlainText::TrimControls(qryUnit.FieldByName(QStringLiteral("cComType")).AsString()),
                     PlainText::TrimControls(qryUnit.FieldByName(QStringLiteral("cSQL")).AsString()));
    }
    qryUnit.Close();
}

bool TfrmSearchEmbForm::HasParams() const { return !pnlWhere->isHidden(); }

// Name "a.zcName": the alias is the first character, the column everything from the third on.
void TfrmSearchEmbForm::AddParamRows(const QString& Desc, const QString& Name, const QString& ComType, const QString& ItemSQL)
{
    const QString alias = Name.left(1);
    const QString column = Name.mid(2);
    if (ComType == TextEditType) {
        VerticalGridTextRow* row = vgWhere->AddTextRow(QStringLiteral("edt_%1_%2").arg(alias, column), Desc);
        row->SetImageIndex(RowImage);
        row->SetValue(QStringLiteral(""));
    } else if (ComType == ComboType) {
        AddComboRow(QStringLiteral("cmb_%1_%2").arg(alias, column), Desc, ItemSQL);
    } else if (ComType == DateEditType) {
        AddDateRows(alias, column, Desc);
    }
}

void TfrmSearchEmbForm::AddComboRow(const QString& RowName, const QString& Desc, const QString& ItemSQL)
{
    VerticalGridComboRow* row = vgWhere->AddComboRow(RowName, Desc);
    row->SetImageIndex(RowImage);
    FillComboItems(row, ItemSQL);
    row->SetValue(NoChoice);
}

// A first empty choice, then one per row of the item query (field 0 the value, field 1 the
// text); no choice at all when the query gives no row, or when the clerk cancelled it.
void TfrmSearchEmbForm::FillComboItems(VerticalGridComboRow* Row, const QString& ItemSQL)
{
    if (ItemSQL.isEmpty()) return;
    qryTemp.Close();
    qryTemp.SetConnection(&DM->AdoConn);
    qryTemp.SetSQL(ItemSQL);
    if (!OpenStoppable(qryTemp, this)) {
        ShowMsg(QStringLiteral("“%1”的选项查询已取消，这一行没有可选的项目。").arg(Row->Caption()), 0);
        return;
    }
    if (!qryTemp.IsEmpty()) Row->AddItem(QString(), NoChoice);
    for (int item = 0; item < qryTemp.RecordCount(); ++item) {
        qryTemp.MoveTo(item);
        Row->AddItem(qryTemp.Fields(1).AsString(), qryTemp.Fields(0).AsInteger());
    }
    qryTemp.Close();
}

void TfrmSearchEmbForm::AddDateRows(const QString& Alias, const QString& Column, const QString& Desc)
{
    VerticalGridCategoryRow* group = vgWhere->AddCategoryRow(QStringLiteral("crow_%1_%2").arg(Alias, Column), Desc);
    group->SetImageIndex(RowImage);
    VerticalGridDateRow* begin = vgWhere->AddDateRow(QStringLiteral("dedt_Begin_") + Column, QStringLiteral("开始日期"), group);
    begin->SetImageIndex(DateRowImage);
    begin->SetValue(QStringLiteral(""));
    VerticalGridDateRow* end = vgWhere->AddDateRow(QStringLiteral("dedt_End_") + Column, QStringLiteral("结束日期"), group);
    end->SetImageIndex(DateRowImage);
    end->SetValue(QStringLiteral(""));
}

QString TfrmSearchEmbForm::LayoutFileName() const
{
    return PathHelper::Resolve(DM->AppPath, QStringLiteral("Config\\") + objectName() + QStringLiteral(".ini"));
}

void TfrmSearchEmbForm::FormShow(QObject*)
{
    if (layoutRestored_) return;
    vgWhere->RestoreFromIniFile(LayoutFileName());
    layoutRestored_ = true;
    FitFilterPanel();
}

// Room for up to five rows a band at first; the user sets the height with the splitter.
void TfrmSearchEmbForm::FitFilterPanel()
{
    if (!HasParams()) return;
    const int rows = std::min(int(vgWhere->Rows().size()), 5);
    const int wanted = rows * (vgWhere->RowHeight() + 1) + vgWhere->horizontalScrollBar()->sizeHint().height() + 4;
    const int total = parentWidget() ? parentWidget()->height() : height();
    ui->splWhere->setSizes({wanted, std::max(total - wanted, wanted)});
}

// ---- running the query

void TfrmSearchEmbForm::DoQuery()
{
    HourGlass hourGlass;
    // A date typed wrongly is refused here, with its message, before any statement steps.
    if (!vgWhere->PostEditor()) return;
    qryUnit.Close();
    if (!CheckDateRanges()) return;
    BuildWhere();
    RunQuery();
}

bool TfrmSearchEmbForm::CheckDateRanges()
{
    if (BaseSQL.isEmpty()) {
        ShowMsg(QStringLiteral("请开发人员定义查询SQL！"), 0);
        return false;
    }
    for (VerticalGridRow* row : vgWhere->Rows()) {
        const auto* group = qobject_cast<VerticalGridCategoryRow*>(row);
        if (group && !CheckDateGroup(group)) return false;
    }
    return true;
}

bool TfrmSearchEmbForm::CheckDateGroup(const VerticalGridCategoryRow* Group)
{
    const QList<VerticalGridDateRow*> dates = DateChildren(Group);
    if (dates.size() < 2) return true;
    const QDate begin = GivenDate(dates[0]);
    const QDate end = GivenDate(dates[1]);
    QString refusal;
    VerticalGridRow* focus = nullptr;
    if (begin.isValid() && !end.isValid()) {
        refusal = QStringLiteral("请选择结束日期！");
        focus = dates[1];
    } else if (!begin.isValid() && end.isValid()) {
        refusal = QStringLiteral("请选择开始日期！");
        focus = dates[0];
    } else if (begin.isValid() && begin > end) {
        refusal = QStringLiteral("开始日期不能大于结束日期！");
        focus = dates[1];
    }
    if (!focus) return true;
    ShowMsg(refusal, 0);
    vgWhere->SetFocusedRow(focus);
    return false;
}

// The conditions go right after "where 1=1" when the statement has it, else after the whole
// statement behind " where ".
void TfrmSearchEmbForm::BuildWhere()
{
    QString where = QStringLiteral("1=1");
    for (const VerticalGridRow* row : vgWhere->Rows()) where += RowCondition(row);
    if (where == u"1=1") {
        QuerySQL = BaseSQL;
        return;
    }
    const qsizetype at = BaseSQL.indexOf(WhereMark);
    if (at < 0) QuerySQL = BaseSQL + QStringLiteral(" where ") + where;
    else QuerySQL = QString(BaseSQL).insert(at + WhereMark.size(), QStringLiteral(" and ") + where + u' ');
}

// Row names: "edt_" or "cmb_" + alias + "_" + column, "crow_" + alias + "_" + column.
QString TfrmSearchEmbForm::RowCondition(const VerticalGridRow* Row) const
{
    const QString name = Row->Name();
    if (const auto* text = qobject_cast<const VerticalGridTextRow*>(Row)) {
        if (text->IsNull() || text->Text().isEmpty()) return {};
        return QStringLiteral(" and %1.%2 like ").arg(name.mid(4, 1), name.mid(6)) + SqlText::LikeContaining(text->Text());
    }
    if (const auto* combo = qobject_cast<const VerticalGridComboRow*>(Row)) {
        if (combo->IsNull() || combo->Text() == QString::number(NoChoice)) return {};
        return QStringLiteral(" and %1.%2=").arg(name.mid(4, 1), name.mid(6)) + SqlText::Integer(combo->Value().toLongLong());
    }
    if (Row->IsCategory()) return DateGroupCondition(Row);
    return {};
}

// The end date takes in the whole of its day: a stored date with a time of day still counts.
QString TfrmSearchEmbForm::DateGroupCondition(const VerticalGridRow* Group) const
{
    const QString field = Group->Name().mid(5, 1) + u'.' + Group->Name().mid(7);
    const QList<VerticalGridDateRow*> dates = DateChildren(Group);
    QString condition;
    if (!dates.isEmpty() && GivenDate(dates[0]).isValid())
        condition += QStringLiteral(" and ") + field + QStringLiteral(" >= ") + SqlText::Date(GivenDate(dates[0]));
    if (dates.size() > 1 && GivenDate(dates[1]).isValid())
        condition += QStringLiteral(" and ") + field + QStringLiteral(" < ") + SqlText::Date(GivenDate(dates[1]).addDays(1));
    return condition;
}

void TfrmSearchEmbForm::RunQuery()
{
    if (HasParams() && QuerySQL == BaseSQL &&
        !ShowMsg(QStringLiteral("没有过滤条件被指定时，查询结果可能会非常多且比较耗时，确定继续？"), 1))
        return;
    // A large result shows its first screen while the rest is counted; the footers are fitted to
    // the totals when the count is in.
    bool firstScreenShown = false;
    const QMetaObject::Connection firstRows = connect(&qryUnit, &Query::FirstRowsRead, this, [&] {
        ShowFirstScreen();
        firstScreenShown = true;
    });
    const auto disconnectFirstRows = qScopeGuard([&] { disconnect(firstRows); });
    qryUnit.SetConnection(&DM->AdoConn);
    qryUnit.SetSQL(QuerySQL);
    if (!OpenStoppable(qryUnit, this)) {
        ShowMsg(QStringLiteral("查询已取消！"), 0);
        return;
    }
    if (!firstScreenShown) RebuildColumns();
}

// Painted at once: the event loop does not run before the whole result has been counted.
void TfrmSearchEmbForm::ShowFirstScreen()
{
    RebuildColumns();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window()->repaint();
}

// One column per field, headed by the field's name: whole numbers summed (not a table's
// autonumber), fractions with three decimals and summed, dates without time. Text columns get no
// count: every text of this database is wide text, which is never counted (the footer's menu still
// lets the user count one).
void TfrmSearchEmbForm::RebuildColumns()
{
    ReplaceGrid();
    const QList<bool> autonumbers = ColumnOrigin::Autonumbers(DM->AdoConn, QuerySQL);
    for (int f = 0; f < qryUnit.FieldCount(); ++f) {
        const QString field = qryUnit.FieldName(f);
        QString name = field;
        if (grdData->ColumnByName(name) >= 0) name += QStringLiteral("_%1").arg(f);
        grdData->AddColumn(name, field, field);
        switch (qryUnit.Kind(f)) {
        case FieldKind::Integer:
            if (!autonumbers.value(f)) grdData->SetSummary(name, SummaryKind::Sum, QStringLiteral("0"));
            break;
        case FieldKind::Float:
            grdData->SetColumnFormat(name, QStringLiteral(",0.000"));
            grdData->SetSummary(name, SummaryKind::Sum, QStringLiteral(",0.000"));
            break;
        case FieldKind::DateTime: grdData->SetColumnFormat(name, QStringLiteral("yyyy-mm-dd")); break;
        case FieldKind::Text:
        case FieldKind::Boolean: break;
        }
    }
    grdData->BestFit();
}

// Columns are only ever added to a grid, so each result gets a fresh one in the old one's place.
void TfrmSearchEmbForm::ReplaceGrid()
{
    auto* grid = new DataGrid;
    grid->setObjectName(QStringLiteral("grdData"));
    SetUpResultGrid(grid);
    DataGrid* old = grdData;
    old->SetQuery(nullptr);
    const QList<int> sizes = ui->splWhere->sizes();  // the filter panel keeps the user's height
    ui->splWhere->replaceWidget(ui->splWhere->indexOf(old), grid);
    ui->splWhere->setSizes(sizes);
    old->deleteLater();
    grdData = grid;
    grdData->SetQuery(&qryUnit);
}

void TfrmSearchEmbForm::ClearParams()
{
    for (VerticalGridRow* row : vgWhere->Rows())
        if (auto* editorRow = qobject_cast<VerticalGridEditorRow*>(row)) editorRow->SetValue(QVariant());
    qryUnit.Close();
}

// ---- handlers

void TfrmSearchEmbForm::btnQueryClick() { DoQuery(); }

void TfrmSearchEmbForm::btnClearClick() { ClearParams(); }

void TfrmSearchEmbForm::btnImportClick()
{
    AskAndExportGrid(*grdData, QStringLiteral("导出"), this);
}

void TfrmSearchEmbForm::vgWhereKeyDown(QKeyEvent* Key)
{
    if (!IsEnter(Key)) return;
    const auto* row = qobject_cast<const VerticalGridEditorRow*>(vgWhere->FocusedRow());
    if (row && !row->IsNull()) DoQuery();
}
