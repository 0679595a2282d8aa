/*
 * Browses returns by reusing the loan history's rows, look-ups and conditions through the static
 * helpers of TSearchAssetLend, then adding two rows of its own. The constructor builds the rows
 * and columns, FormShow fills the shared look-ups and the handler combo, and a search click joins
 * BackSelect with what BuildBackWhere collects. The loan conditions run against the saved query
 * SearchAssetLend under alias m, and the return's own conditions against BackAsset under alias n.
 */
#include "uSearchBackAsset.h"
#include "uSearchAssetLend.h"
#include "core/u_PubUtils.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridComboRow.h"
#include <QToolButton>

TSearchBackAsset::TSearchBackAsset(QWidget* parent) : TBaseBrowerForm(parent)
{
    setObjectName(QStringLiteral("SearchBackAsset"));
    setWindowTitle(QStringLiteral("归还资产查询"));
    // A fixed starting size; unlike the other two histories, ShowSearchBackAsset does not maximise
    // this form.
    resize(1100, 640);
    AddFilterRows();
    AddResultColumns();
    GuardedConnect(dxbbSearch, &QToolButton::clicked, this, [this] { dxbbSearchClick(dxbbSearch); });
}

void TSearchBackAsset::ShowSearchBackAsset()
{
    auto form = std::make_unique<TSearchBackAsset>();
    form->FormShow();
    form->exec();
}

QString TSearchBackAsset::BackSelect()
{
    // AddResultColumns relies on the quoted names to tell the return's fields from the loan's: it
    // shows "n.BackDate" as 归还日期 and "m.BackDate" as 拟归还日期, and "n.Remark" as the visible remark.
    // The text has no where clause of its own and ends with a space, so a clause can follow it
    // directly.
    return QStringLiteral(
        "select n.ID as \"n.ID\",n.zcID as \"n.zcID\",n.LendID,n.BackDate as \"n.BackDate\",n.JingShouren,"
        "n.Remark as \"n.Remark\",m.ID as \"m.ID\",m.zcID as \"m.zcID\",m.LendPersonID,m.BorrowPersonID,m.borrowDepID,"
        "m.LendDate,m.BackDate as \"m.BackDate\",m.LendQuantity,m.PZR,m.Remark as \"m.Remark\",m.IsBack,m.zcCode,m.zcName,"
        "m.zcGuiGe,m.zcBornFactory,m.zcUseDepID,m.UseDepName,m.LendPersonName,m.BorrowPersonName,m.BorrowDepName,"
        "m.zcUseInfoID,m.UserInfoName,z.EmpName as JingShourenName  From (BackAsset n left join SearchAssetLend m ON "
        "n.LendID=m.ID) left join Employee z ON n.JingShouren=z.ID ");
}

void TSearchBackAsset::AddFilterRows()
{
    TSearchAssetLend::AddLendRows(vgWhere);
    // Only the caption of edtPZR changes and its name stays, so AddLendConditions still reads the
    // row as the loan's PZR.
    vgWhere->RowByName(QStringLiteral("edtPZR"))->SetCaption(QStringLiteral("借用批准人"));
    // These two rows come after the fourteen loan rows and are read by BuildBackWhere, not by
    // AddLendConditions.
    vgWhere->AddDateRow(QStringLiteral("edtTrueBackDate"), QStringLiteral("归还日期"));
    vgWhere->AddComboRow(QStringLiteral("edtJingShouRen"), QStringLiteral("经手人"));
}

void TSearchBackAsset::AddResultColumns()
{
    AddResultColumn(QStringLiteral("zcCode"), QStringLiteral("资产编码"));
    AddResultColumn(QStringLiteral("zcName"), QStringLiteral("资产名称"));
    AddResultColumn(QStringLiteral("zcGuiGe"), QStringLiteral("规格型号"));
    AddResultColumn(QStringLiteral("zcBornFactory"), QStringLiteral("生产厂家"));
    AddResultColumn(QStringLiteral("UseDepName"), QStringLiteral("使用部门"));
    AddResultColumn(QStringLiteral("LendPersonName"), QStringLiteral("借出人"));
    AddResultColumn(QStringLiteral("BorrowPersonName"), QStringLiteral("借用人"));
    AddResultColumn(QStringLiteral("BorrowDepName"), QStringLiteral("借用部门"));
    AddResultColumn(QStringLiteral("UserInfoName"), QStringLiteral("使用情况"));
    AddResultColumn(QStringLiteral("m.BackDate"), QStringLiteral("拟归还日期"));
    AddResultColumn(QStringLiteral("n.BackDate"), QStringLiteral("归还日期"));
    AddResultColumn(QStringLiteral("LendDate"), QStringLiteral("借出日期"));
    AddResultColumn(QStringLiteral("LendQuantity"), QStringLiteral("借出数量"));
    AddResultColumn(QStringLiteral("PZR"), QStringLiteral("借出批准人"));
    AddResultColumn(QStringLiteral("JingShourenName"), QStringLiteral("经手人"));
    AddResultColumn(QStringLiteral("n.Remark"), QStringLiteral("备注"));
    for (const char* hidden : {"n.ID", "n.zcID", "LendID", "JingShouren", "m.ID", "m.zcID", "LendPersonID", "BorrowPersonID",
                               "borrowDepID", "m.Remark", "IsBack", "zcUseDepID", "zcUseInfoID"})
        AddResultColumn(QString::fromLatin1(hidden), QString::fromLatin1(hidden), false);
    SetUpResultGrid(QStringLiteral("zcCode"));
    tvMain->SetColumnNoDateEmpty(QStringLiteral("tvMainmBackDate"));  // a loan without a planned return date
}

void TSearchBackAsset::FormShow()
{
    TSearchAssetLend::FillLendLookUps(vgWhere);
    // Uses the same employee query as the loan rows. RowAs finds the row by the name AddFilterRows
    // gave it.
    FillVGridComboRow(*vgWhere->RowAs<VerticalGridComboRow>(QStringLiteral("edtJingShouRen")),
                      QStringLiteral("select ID,empName From Employee "));
}

void TSearchBackAsset::dxbbSearchClick(QObject*)
{
    if (!vgWhere->PostEditor()) return;
    QryMain.Close();  // a search that fails leaves the grid empty
    QString Where;
    BuildBackWhere(Where);
    // With no condition the plain SELECT runs. Otherwise "where 1=1" is added between them; for
    // example, a handler filter gives "...z.ID where 1=1 and n.JingShouren=" with the ID after it.
    OpenResult(Where.isEmpty() ? BackSelect() : BackSelect() + QStringLiteral("where 1=1") + Where);
}

void TSearchBackAsset::BuildBackWhere(QString& Where) const
{
    Where.clear();
    // Both aliases are m because SearchAssetLend exposes asset and loan columns side by side. So
    // the loan row edtBackDate filters m.BackDate, the planned date, while edtTrueBackDate below
    // filters the return's own n.BackDate.
    TSearchAssetLend::AddLendConditions(Where, vgWhere, QStringLiteral("m"), QStringLiteral("m"));
    AddCondition(Where, vgWhere, QStringLiteral("edtTrueBackDate"), QStringLiteral(" and n.BackDate="), ValueForm::Date);
    AddCondition(Where, vgWhere, QStringLiteral("edtJingShouRen"), QStringLiteral(" and n.JingShouren="), ValueForm::Integer);
}
