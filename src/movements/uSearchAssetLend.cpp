/*
 * Lists the loans still out and lends its filter pieces to the return history. AddLendRows,
 * FillLendLookUps and AddLendConditions are static and take the grid as a parameter, so another
 * form can set up, fill and read the same fourteen rows on its own VerticalGrid. This form passes
 * vgWhere and the aliases a and b. The constructor adds the rows and result columns, FormShow
 * fills the look-ups, and each search click joins LendSelect with the conditions BuildLendWhere
 * collects. Row names link the three helpers, so they must stay the same in each.
 */
#include "uSearchAssetLend.h"
#include "core/uDictCategory.h"
#include "core/u_PubUtils.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridComboRow.h"
#include <QToolButton>
#include <stdexcept>

namespace {

const QString UsageStatusSQL = DictLookupSQL(dcUsageStatus);
const QString DepartmentsSQL = QStringLiteral(" select ID,Caption From dep where ID <> 1");
const QString EmployeesSQL = QStringLiteral("select ID,empName From Employee ");


}  // namespace

TSearchAssetLend::TSearchAssetLend(QWidget* parent) : TBaseBrowerForm(parent)
{
    setObjectName(QStringLiteral("SearchAssetLend"));
    setWindowTitle(QStringLiteral("资产借出查询"));
    AddLendRows(vgWhere);
    AddResultColumns();
    GuardedConnect(dxbbSearch, &QToolButton::clicked, this, [this] { dxbbSearchClick(dxbbSearch); });
}

void TSearchAssetLend::ShowSearchAssetLend()
{
    auto form = std::make_unique<TSearchAssetLend>();
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    form->FormShow();
    form->exec();
}

// "not Isback" keeps only loans not marked returned, and "and 1=1" lets each condition begin with
// " and ". Alias a is LendAsset and b is Asset, the pair BuildLendWhere passes to
// AddLendConditions. c and g both join dep, and e and f both join Employee, for the asset's
// department, the lender, the borrower and the borrowing department. The alias UserInfoName is the
// name AddResultColumns shows.
QString TSearchAssetLend::LendSelect()
{
    return QStringLiteral(
        "SELECT a.*, b.zcCode, b.zcName, b.zcGuiGe, b.zcBornFactory, b.zcUseDepID,c.Caption AS UseDepName, e.EmpName AS "
        "LendPersonName,f.EmpName AS BorrowPersonName,g.Caption AS BorrowDepName,b.zcUseInfoID,h.caption as UserInfoName "
        "FROM (((((LendAsset AS a LEFT JOIN Asset AS b ON a.zcID=b.ID) LEFT JOIN dep AS c ON b.zcUseDepID=c.ID) LEFT JOIN "
        "Employee AS e ON a.LendPersonID=e.ID) LEFT JOIN Employee AS f ON a.BorrowPersonID=f.ID) LEFT JOIN dep AS g ON "
        "a.borrowDepID=g.ID) left join dictory h ON b.zcUseInfoID=h.ID WHERE not Isback and 1=1 ");
}

// Two date rows and a spin row sit here beside the text and combo rows. The return history looks
// up edtPZR by name and adds its own rows after these, so the names and order are relied on beyond
// this form.
void TSearchAssetLend::AddLendRows(VerticalGrid* Grid)
{
    Grid->SetBandsView(true);
    Grid->SetGridLineColor(QColor(166, 202, 240));
    Grid->AddTextRow(QStringLiteral("edtzcCode"), QStringLiteral("资产编号"));
    Grid->AddTextRow(QStringLiteral("edtzcName"), QStringLiteral("资产名称"));
    Grid->AddComboRow(QStringLiteral("edtzcUseInfo"), QStringLiteral("使用情况"));
    Grid->AddTextRow(QStringLiteral("edtGuiGe"), QStringLiteral("规格型号"));
    Grid->AddTextRow(QStringLiteral("edtBornFactory"), QStringLiteral("生产厂家"));
    Grid->AddComboRow(QStringLiteral("edtUseDep"), QStringLiteral("使用部门"));
    Grid->AddComboRow(QStringLiteral("edtlendPerson"), QStringLiteral("借出人"));
    Grid->AddComboRow(QStringLiteral("edtborrowPerson"), QStringLiteral("借用人"));
    Grid->AddComboRow(QStringLiteral("edtLendDep"), QStringLiteral("借用部门"));
    Grid->AddDateRow(QStringLiteral("edLendDate"), QStringLiteral("借出日期"));
    Grid->AddDateRow(QStringLiteral("edtBackDate"), QStringLiteral("拟归还日期"));
    Grid->AddSpinRow(QStringLiteral("edtQuantity"), QStringLiteral("借用数量"));
    Grid->AddTextRow(QStringLiteral("edtPZR"), QStringLiteral("批准人"));
    Grid->AddTextRow(QStringLiteral("edtRemark"), QStringLiteral("备注"));
}

// Takes a const grid and only fills existing combo rows, so AddLendRows must already have run on
// the same grid.
void TSearchAssetLend::FillLendLookUps(const VerticalGrid* Grid)
{
    FillVGridComboRow(Grid, QStringLiteral("edtzcUseInfo"), UsageStatusSQL);
    FillVGridComboRow(Grid, QStringLiteral("edtUseDep"), DepartmentsSQL);
    FillVGridComboRow(Grid, QStringLiteral("edtlendPerson"), EmployeesSQL);
    FillVGridComboRow(Grid, QStringLiteral("edtborrowPerson"), EmployeesSQL);
    FillVGridComboRow(Grid, QStringLiteral("edtLendDep"), DepartmentsSQL);
}

void TSearchAssetLend::AddLendConditions(QString& Where, const VerticalGrid* Grid, const QString& LoanAlias,
                                         const QString& AssetAlias)
{
    // The literal is assembled from its parts: for example, alias "a" and column "LendPersonID"
    // give " and a.LendPersonID=", and the value then follows in the given form.
    const auto add = [&](const char* row, const QString& alias, const char* column, ValueForm form) {
        AddCondition(Where, Grid, QString::fromLatin1(row),
                     QStringLiteral(" and ") + alias + u'.' + QString::fromLatin1(column) + u'=', form);
    };
    // The first six rows read Asset columns and go under AssetAlias; the rest read loan columns
    // under LoanAlias. The return history passes "m" for both, because its saved query carries
    // both kinds of column.
    add("edtzcCode", AssetAlias, "zcCode", ValueForm::QuotedTrimmed);
    add("edtzcUseInfo", AssetAlias, "zcUseInfoID", ValueForm::Integer);
    add("edtzcName", AssetAlias, "zcName", ValueForm::QuotedTrimmed);
    add("edtGuiGe", AssetAlias, "zcGuiGe", ValueForm::QuotedTrimmed);
    add("edtBornFactory", AssetAlias, "zcBornFactory", ValueForm::QuotedTrimmed);
    add("edtUseDep", AssetAlias, "zcUseDepID", ValueForm::Integer);
    add("edtlendPerson", LoanAlias, "LendPersonID", ValueForm::Integer);
    add("edtborrowPerson", LoanAlias, "BorrowPersonID", ValueForm::Integer);
    add("edtLendDep", LoanAlias, "borrowDepID", ValueForm::Integer);
    add("edLendDate", LoanAlias, "LendDate", ValueForm::Date);
    add("edtBackDate", LoanAlias, "BackDate", ValueForm::Date);
    // edtQuantity is a spin row, but its value is written as Integer like the ID rows.
    add("edtQuantity", LoanAlias, "LendQuantity", ValueForm::Integer);
    // The approver and remark use QuotedAsTyped, where the disposal history uses QuotedTrimmed for
    // the same fields.
    add("edtPZR", LoanAlias, "PZR", ValueForm::QuotedAsTyped);
    add("edtRemark", LoanAlias, "Remark", ValueForm::QuotedAsTyped);
}

void TSearchAssetLend::AddResultColumns()
{
    AddResultColumn(QStringLiteral("zcCode"), QStringLiteral("资产编号"));
    AddResultColumn(QStringLiteral("zcName"), QStringLiteral("资产名称"));
    AddResultColumn(QStringLiteral("zcGuiGe"), QStringLiteral("规格型号"));
    AddResultColumn(QStringLiteral("zcBornFactory"), QStringLiteral("生产厂家"));
    AddResultColumn(QStringLiteral("UserInfoName"), QStringLiteral("使用情况"));
    AddResultColumn(QStringLiteral("UseDepName"), QStringLiteral("使用部门"));
    AddResultColumn(QStringLiteral("LendPersonName"), QStringLiteral("借出人"));
    AddResultColumn(QStringLiteral("BorrowPersonName"), QStringLiteral("借用人"));
    AddResultColumn(QStringLiteral("BorrowDepName"), QStringLiteral("借用部门"));
    AddResultColumn(QStringLiteral("LendDate"), QStringLiteral("借出日期"));
    AddResultColumn(QStringLiteral("BackDate"), QStringLiteral("拟归还日期"));
    AddResultColumn(QStringLiteral("LendQuantity"), QStringLiteral("借用数量"));
    AddResultColumn(QStringLiteral("PZR"), QStringLiteral("批准人"));
    AddResultColumn(QStringLiteral("Remark"), QStringLiteral("备注"));
    // The ID columns, including IsBack which LendSelect filters on, enter with the flag false
    // under their field names.
    for (const char* hidden : {"ID", "zcID", "LendPersonID", "BorrowPersonID", "borrowDepID", "IsBack", "zcUseDepID"})
        AddResultColumn(QString::fromLatin1(hidden), QString::fromLatin1(hidden), false);
    SetUpResultGrid(QStringLiteral("zcCode"));
    tvMain->SetColumnNoDateEmpty(QStringLiteral("tvMainBackDate"));  // a loan without a planned return date
}

// Fills through the shared static, the same call the return history makes on its own grid.
void TSearchAssetLend::FormShow() { FillLendLookUps(vgWhere); }

void TSearchAssetLend::dxbbSearchClick(QObject*)
{
    // An editor that cannot post ends the click before QryMain is closed, so the last result
    // stays.
    if (!vgWhere->PostEditor()) return;
    QryMain.Close();  // a search that fails leaves the grid empty
    QString Where;
    BuildLendWhere(Where);
    OpenResult(LendSelect() + Where);
}

void TSearchAssetLend::BuildLendWhere(QString& Where) const
{
    Where.clear();
    // These are this form's aliases from LendSelect: a for LendAsset, b for Asset.
    AddLendConditions(Where, vgWhere, QStringLiteral("a"), QStringLiteral("b"));
}
