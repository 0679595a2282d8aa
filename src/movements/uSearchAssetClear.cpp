/*
 * Builds the disposal-history browser on TBaseBrowerForm. The constructor lays out the filter rows
 * of vgWhere and the result columns, then wires the search button. FormShow must run after
 * construction, because it fills combo rows that AddFilterRows created by name. A search click
 * posts the open editor, closes QryMain, gathers the conditions in BuildClearWhere and opens
 * ClearSelect followed by them. Row names tie AddFilterRows, FormShow and BuildClearWhere
 * together, and result column names must match the aliases in ClearSelect.
 */
#include "uSearchAssetClear.h"
#include "core/uDictCategory.h"
#include "core/u_PubUtils.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridComboRow.h"
#include <QToolButton>
#include <stdexcept>

namespace {

// Namespace-scope constants are built once at static initialisation, so DictLookupSQL runs before
// any form exists; EmployeesSQL feeds both the keeper row and the disposal-person row.
const QString UsageStatusSQL = DictLookupSQL(dcUsageStatus);
const QString DisposalMethodSQL = DictLookupSQL(dcDisposalMethod);
const QString DepartmentsSQL = QStringLiteral(" select ID,Caption From dep where ID <> 1");
const QString EmployeesSQL = QStringLiteral("select ID,empName From Employee ");


}  // namespace

TSearchAssetClear::TSearchAssetClear(QWidget* parent) : TBaseBrowerForm(parent)
{
    setObjectName(QStringLiteral("SearchAssetClear"));
    setWindowTitle(QStringLiteral("资产清理查询"));
    AddFilterRows();
    AddResultColumns();
    GuardedConnect(dxbbSearch, &QToolButton::clicked, this, [this] { dxbbSearchClick(dxbbSearch); });
}

// The maximised state and FormShow come before exec, so the look-ups are already filled when the
// dialog first appears.
void TSearchAssetClear::ShowSearchAssetClear()
{
    auto form = std::make_unique<TSearchAssetClear>();
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    form->FormShow();
    form->exec();
}

// Left joins keep a disposal row even when its asset, employee or dictionary entry is missing, and
// those name columns then come back null. dictory is joined twice (c for usage status, f for
// disposal type) and Employee twice (e for the keeper, g for the disposal person). The closing
// "where 1= 1 " lets every condition from BuildClearWhere start with " and ".
QString TSearchAssetClear::ClearSelect()
{
    return QStringLiteral(
        "select a.*,b.zcCode,b.zcName,b.zcUseInfoID,b.zcSaveAddress,b.zcGuiGe,b.zcBornFactory,c.Caption as UseInfoName, "
        "b.zcUseDepID,b.zcUsePersonID,d.caption as UseDepName,e.EMPName as BaoGRen,f.caption as ClearTypeName, "
        "g.EMpName as ClearPerson From (((((ClearAsset a Left join Asset b ON a.zcID=b.ID) left join dictory c  ON "
        "b.zcUseInfoID=c.ID) left join dep d on b.zcUseDepID=d.ID) left join Employee e on b.zcUsePersonID=e.ID) left "
        "join dictory f on a.ClearTypeID=f.ID) left join Employee g on a.ClearPersonID=g.id  where 1= 1 ");
}

// Each row name here is the key FormShow and BuildClearWhere use to find the row again, so
// renaming one means renaming it in all three places.
void TSearchAssetClear::AddFilterRows()
{
    vgWhere->SetBandsView(true);
    vgWhere->SetGridLineColor(QColor(166, 202, 240));
    vgWhere->AddTextRow(QStringLiteral("edtzcCode"), QStringLiteral("资产编号"));
    vgWhere->AddTextRow(QStringLiteral("edtzcName"), QStringLiteral("资产名称"));
    vgWhere->AddComboRow(QStringLiteral("edtzcUseInfo"), QStringLiteral("使用情况"));
    vgWhere->AddTextRow(QStringLiteral("edtGuiGe"), QStringLiteral("规格型号"));
    vgWhere->AddTextRow(QStringLiteral("edtBornFactory"), QStringLiteral("生产厂家"));
    vgWhere->AddComboRow(QStringLiteral("edtUseDep"), QStringLiteral("使用部门"));
    vgWhere->AddComboRow(QStringLiteral("edtUsePerson"), QStringLiteral("保管人员"));
    vgWhere->AddTextRow(QStringLiteral("edtAddress"), QStringLiteral("存放地点"));
    vgWhere->AddComboRow(QStringLiteral("edtClearType"), QStringLiteral("清理方式"));
    vgWhere->AddComboRow(QStringLiteral("edtClearPerson"), QStringLiteral("清理人员"));
    vgWhere->AddTextRow(QStringLiteral("edtPZR"), QStringLiteral("批准人"));
    vgWhere->AddTextRow(QStringLiteral("edtClearDate"), QStringLiteral("清理时间"));  // a date typed as text
    vgWhere->AddTextRow(QStringLiteral("edtRemark"), QStringLiteral("备注"));
}

// Each name must be a column that ClearSelect produces, such as UseInfoName or BaoGRen from its
// aliases.
void TSearchAssetClear::AddResultColumns()
{
    AddResultColumn(QStringLiteral("zcCode"), QStringLiteral("资产编号"));
    AddResultColumn(QStringLiteral("UseInfoName"), QStringLiteral("使用情况"));
    AddResultColumn(QStringLiteral("ClearDate"), QStringLiteral("清理日期"));
    AddResultColumn(QStringLiteral("zcName"), QStringLiteral("资产名称"));
    AddResultColumn(QStringLiteral("zcGuiGe"), QStringLiteral("规格型号"));
    AddResultColumn(QStringLiteral("zcBornFactory"), QStringLiteral("生产厂家"));
    AddResultColumn(QStringLiteral("UseDepName"), QStringLiteral("使用部门"));
    AddResultColumn(QStringLiteral("BaoGRen"), QStringLiteral("保管人"));
    AddResultColumn(QStringLiteral("zcSaveAddress"), QStringLiteral("存放地点"));
    AddResultColumn(QStringLiteral("ClearTypeName"), QStringLiteral("清理方式"));
    AddResultColumn(QStringLiteral("ClearPerson"), QStringLiteral("清理人员"));
    AddResultColumn(QStringLiteral("PZR"), QStringLiteral("批准人"));
    AddResultColumn(QStringLiteral("Remark"), QStringLiteral("备注"));
    // The ID columns go in with the flag false and their own field names as captions, so each
    // result row carries its keys beside the captioned columns.
    for (const char* hidden : {"ID", "zcID", "ClearTypeID", "ClearPersonID", "zcUseInfoID", "zcUseDepID", "zcUsePersonID"})
        AddResultColumn(QString::fromLatin1(hidden), QString::fromLatin1(hidden), false);
    SetUpResultGrid(QStringLiteral("zcCode"));
}

// Both employee rows run the same query; a combo row created in AddFilterRows but left out here
// would stay empty.
void TSearchAssetClear::FormShow()
{
    FillVGridComboRow(vgWhere, QStringLiteral("edtzcUseInfo"), UsageStatusSQL);
    FillVGridComboRow(vgWhere, QStringLiteral("edtUseDep"), DepartmentsSQL);
    FillVGridComboRow(vgWhere, QStringLiteral("edtUsePerson"), EmployeesSQL);
    FillVGridComboRow(vgWhere, QStringLiteral("edtClearType"), DisposalMethodSQL);
    FillVGridComboRow(vgWhere, QStringLiteral("edtClearPerson"), EmployeesSQL);
}

void TSearchAssetClear::dxbbSearchClick(QObject*)
{
    // When the open editor cannot be posted, the click ends before QryMain is closed, so the
    // previous result stays.
    if (!vgWhere->PostEditor()) return;
    QryMain.Close();  // a search that fails leaves the grid empty
    QString Where;
    BuildClearWhere(Where);
    // For example, with only the disposal type chosen, the text ends "where 1= 1  and
    // a.ClearTypeID=" followed by the ID as ValueForm::Integer writes it.
    OpenResult(ClearSelect() + Where);
}

void TSearchAssetClear::BuildClearWhere(QString& Where) const
{
    // Cleared first so that a reused string starts without earlier conditions.
    Where.clear();
    // The lambda converts the Latin-1 row name and literal to QString and forwards them, with
    // vgWhere, to AddCondition.
    const auto add = [&](const char* row, const char* literal, ValueForm form) {
        AddCondition(Where, vgWhere, QString::fromLatin1(row), QString::fromLatin1(literal), form);
    };
    // Each call pairs a row with its column: combo rows hold IDs and go in as integers, text rows
    // as trimmed quoted strings, and the disposal date as a date. The order of the calls fixes
    // only the order of conditions in the text, not which rows match.
    add("edtzcCode", " and b.zcCode=", ValueForm::QuotedTrimmed);
    add("edtzcUseInfo", " and b.zcUseInfoID=", ValueForm::Integer);
    add("edtzcName", " and b.zcName=", ValueForm::QuotedTrimmed);
    add("edtGuiGe", " and b.zcGuiGe=", ValueForm::QuotedTrimmed);
    add("edtBornFactory", " and b.zcBornFactory=", ValueForm::QuotedTrimmed);
    add("edtUseDep", " and b.zcUseDepID=", ValueForm::Integer);
    add("edtUsePerson", " and b.zcUsePersonID=", ValueForm::Integer);
    add("edtAddress", " and b.zcSaveAddress=", ValueForm::QuotedTrimmed);
    add("edtClearType", " and a.ClearTypeID=", ValueForm::Integer);
    add("edtClearPerson", " and a.ClearPersonID=", ValueForm::Integer);
    add("edtPZR", " and a.PZR=", ValueForm::QuotedTrimmed);
    add("edtClearDate", " and a.ClearDate=", ValueForm::Date);
    add("edtRemark", " and a.remark=", ValueForm::QuotedTrimmed);
}
