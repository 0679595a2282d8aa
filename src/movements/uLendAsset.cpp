/*
 * Registers the loan of an asset. Open sets AssetID, loads the asset's facts and runs
 * cxTabSheet1Show for the lists and dates, before exec. btnOKClick requires a borrowing department
 * and a positive quantity. It writes one LendAsset row with a plain ExecSQL and no guard, since
 * the asset row itself is not touched.
 */
#include "uLendAsset.h"
#include "ui_uLendAsset.h"
#include "uMovementValues.h"
#include "platform/db/SqlText.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/text/PlainText.h"

using namespace MovementValues;

TLendAsset::TLendAsset(QWidget* parent)
    : TMovementForm(QStringLiteral("Report\\acJieChuRport.rmf"), parent), ui(std::make_unique<Ui::TLendAsset>())
{
    ui->setupUi(this);
    SetUpMovementForm();
    ui->edtQuantity->SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    // The quantity starts at 1, so the positive-quantity check passes unless the clerk changes it.
    ui->edtQuantity->SetValue(1);
    const std::pair<const char*, const QWidget*> variables[] = {
        {"zcDep", ui->edtDep},
        {"JieYongDep", ui->edtBorrowDep},
        {"JieChuPerson", ui->edtLendPerson},
        {"JieYongPerson", ui->edtBorrowPerson},
        {"JieChuDate", ui->edtLendDate},
        {"BackDate", ui->edtBackDate},
        {"JieYongQuantity", ui->edtQuantity},
    };
    for (const auto& [name, control] : variables) AnswerText(QString::fromLatin1(name), control);
    Answer(QStringLiteral("mhtitleJieChu"), [] { return QVariant(CompanyInfoRec.Name + QStringLiteral("资产借出凭证")); });
}

TLendAsset::~TLendAsset() = default;

std::unique_ptr<TLendAsset> TLendAsset::Open(const QString& AssetID)
{
    auto form = std::make_unique<TLendAsset>();
    form->AssetID = AssetID;
    form->LoadAsset();
    form->cxTabSheet1Show();
    return form;
}

void TLendAsset::ShowLendAsset(const QString& AssetID) { Open(AssetID)->exec(); }

void TLendAsset::cxTabSheet1Show()
{
    const QString employees = QStringLiteral("select ID,EMPName From Employee Order By ID");
    FillImageCombo(ui->edtBorrowPerson, employees, 45);
    FillImageCombo(ui->edtLendPerson, employees, 45);
    // The department with ID 1 is left out of the borrowing department list.
    FillImageCombo(ui->edtBorrowDep, QStringLiteral("select ID,Caption From Dep where ID <> 1"), 45);
    // One reading of the day: across midnight the two presets still lie a week apart.
    const QDate today = QDate::currentDate();
    ui->edtBackDate->SetDate(today.addDays(7));
    ui->edtLendDate->SetDate(today);
}

void TLendAsset::btnOKClick()
{
    if (PlainText::TrimControls(ui->edtBorrowDep->Text()).isEmpty()) {
        ShowMsg(QStringLiteral("借用部门不能为空！"), 0);
        return;
    }
    // Both zero and negative quantities are rejected.
    if (ui->edtQuantity->Value() <= 0) {
        ShowMsg(QStringLiteral("借出数量必须大于0！"), 0);
        return;
    }
    // Lender and borrower are not required; an unchosen one goes in as 0 through ComboID. Both
    // dates go through DateFrom1900, so an empty date, or one on or before 1900-01-01, is stored
    // as "no date". The quantity is rounded by Currency.
    const QString insert =
        QStringLiteral("Insert into LendAsset(zcID,LendPersonID,BorrowPersonID,borrowDepID,LendDate,BackDate,LendQuantity,"
                       "PZR,Remark) select ") +
        QStringList{AssetKey(), ComboID(ui->edtLendPerson), ComboID(ui->edtBorrowPerson), ComboID(ui->edtBorrowDep),
                    DateFrom1900(ui->edtLendDate), DateFrom1900(ui->edtBackDate), Currency(ui->edtQuantity->Value()),
                    SqlText::QuotedTrimmed(ui->edtPZR->text()), SqlText::QuotedTrimmed(ui->edtMemo->text())}
            .join(u',');
    // On failure the dialog stays open with its entries, so the clerk can try again.
    if (!ExecSQL(insert)) return;
    ShowMsg(QStringLiteral("借用登记成功！"), 0);
    accept();
}
