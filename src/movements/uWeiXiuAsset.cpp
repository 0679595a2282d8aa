/*
 * Repair dialog on TMovementForm. The constructor builds the UI and the voucher variables. Open
 * sets AssetID, loads the asset's facts and presets the dates and the reporter list. OK writes one
 * wxAsset row and closes the dialog.
 */
#include "uWeiXiuAsset.h"
#include "ui_uWeiXiuAsset.h"
#include "uMovementValues.h"
#include "platform/db/SqlText.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"

using namespace MovementValues;

TWeiXiuAsset::TWeiXiuAsset(QWidget* parent)
    : TMovementForm(QStringLiteral("Report\\AssetWxRport.rmf"), parent), ui(std::make_unique<Ui::TWeiXiuAsset>())
{
    // setupUi must come first, because SetUpMovementForm and the variable table both reach
    // controls it creates.
    ui->setupUi(this);
    SetUpMovementForm();
    ui->edtwxFee->SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    // Each voucher variable name sits beside the control whose shown text answers it at print
    // time.
    const std::pair<const char*, const QWidget*> variables[] = {
        {"zcDep", ui->edtDep},
        {"BaoGuanRen", ui->edtUsePerson},
        {"BaoXiuDate", ui->edtBaoDate},
        {"BaoXiuRen", ui->edtBaoPerson},
        {"wxReason", ui->edtwxReason},
        {"wxResult", ui->edtResult},
        {"wxFee", ui->edtwxFee},
        {"wxDate", ui->edtwxDate},
    };
    for (const auto& [name, control] : variables) AnswerText(QString::fromLatin1(name), control);
    // The title is composed at print time from the company name CompanyInfoRec holds then.
    Answer(QStringLiteral("mhtitlewx"), [] { return QVariant(CompanyInfoRec.Name + QStringLiteral("资产维修凭证")); });
}

TWeiXiuAsset::~TWeiXiuAsset() = default;

std::unique_ptr<TWeiXiuAsset> TWeiXiuAsset::Open(const QString& AssetID)
{
    auto form = std::make_unique<TWeiXiuAsset>();
    // AssetID is set before LoadAsset, which reads the facts of that asset.
    form->AssetID = AssetID;
    form->LoadAsset();
    form->FormShow();
    return form;
}

void TWeiXiuAsset::ShowWeiXiuAsset(const QString& AssetID) { Open(AssetID)->exec(); }

void TWeiXiuAsset::FormShow()
{
    const QDate today = QDate::currentDate();  // one reading: both presets show the same day
    ui->edtwxDate->SetDate(today);
    ui->edtBaoDate->SetDate(today);
    FillImageCombo(ui->edtBaoPerson, QStringLiteral("select ID,EMPName From Employee Order By ID "), 45);
}

void TWeiXiuAsset::btnOKClick()
{
    // The nine values follow the column list in order, so adding a column means adding its value
    // at the same position. An insert from a select without a from clause yields exactly one row.
    const QString insert =
        QStringLiteral("Insert into wxAsset(zcID,baoDate,baoPersonID,wxReason,wxResult,wxFee,wxDate,PZR,Remark)select ") +
        QStringList{AssetKey(), Date(ui->edtBaoDate), ComboID(ui->edtBaoPerson), SqlText::QuotedTrimmed(ui->edtwxReason->text()),
                    SqlText::QuotedTrimmed(ui->edtResult->text()), Currency(ui->edtwxFee->Value()), Date(ui->edtwxDate),
                    SqlText::QuotedTrimmed(ui->edtPZR->text()), SqlText::QuotedTrimmed(ui->edtMemo->text())}
            .join(u',');
    // When ExecSQL fails, the dialog stays open with its input.
    if (!ExecSQL(insert)) return;
    ShowMsg(QStringLiteral("维修登记成功！"), 0);
    accept();
}
