/*
 * Registers an asset's disposal. Open sets AssetID, presets today's date, loads the asset's facts
 * and fills the method and person lists, in that order, before exec. btnOKClick requires a
 * disposal method and a person. It then writes the ClearAsset row together with the guarded
 * IsClear mark. A mark that changes nothing is reported through ShowAssetChanged, and only a
 * written disposal refreshes the main list and closes the dialog.
 */
#include "uClearAsset.h"
#include "core/uDictCategory.h"
#include "ui_uClearAsset.h"
#include "uMovementValues.h"
#include "platform/db/SqlText.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/text/PlainText.h"

using namespace MovementValues;

TAssetClear::TAssetClear(QWidget* parent)
    : TMovementForm(QStringLiteral("Report\\acClearRport.rmf"), parent), ui(std::make_unique<Ui::TAssetClear>())
{
    ui->setupUi(this);
    SetUpMovementForm();
    // These voucher variables print the text their control shows; the common ones come from
    // SetUpMovementForm.
    const std::pair<const char*, const QWidget*> variables[] = {
        {"zcDep", ui->edtDep},
        {"zcClearType", ui->edtClearType},
        {"zcUsePerson", ui->edtUsePerson},
        {"zcClearPerson", ui->edtClearPerson},
        {"zcAddress", ui->edtAddress},
        {"zcClearDate", ui->edtClearDate},
    };
    for (const auto& [name, control] : variables) AnswerText(QString::fromLatin1(name), control);
    Answer(QStringLiteral("mhtitleClear"), [] { return QVariant(CompanyInfoRec.Name + QStringLiteral("资产清理凭证")); });
}

TAssetClear::~TAssetClear() = default;

std::unique_ptr<TAssetClear> TAssetClear::Open(const QString& AssetID)
{
    auto form = std::make_unique<TAssetClear>();
    // AssetID must be set before LoadAsset, because AssetKey reads it to find the asset's row.
    form->AssetID = AssetID;
    form->ui->edtClearDate->SetDate(QDate::currentDate());
    form->LoadAsset();
    form->FormShow();
    return form;
}

void TAssetClear::ShowAssetClear(const QString& AssetID) { Open(AssetID)->exec(); }

void TAssetClear::FormShow()
{
    FillImageCombo(ui->edtClearType, DictLookupSQL(dcDisposalMethod), 45);
    FillImageCombo(ui->edtClearPerson, QStringLiteral("select ID,EMPName From Employee Order By ID "), 45);
}

void TAssetClear::btnOKClick()
{
    if (PlainText::TrimControls(ui->edtClearType->Text()).isEmpty()) {
        ShowMsg(QStringLiteral("清理方式不能为空！"), 0);
        return;
    }
    if (PlainText::TrimControls(ui->edtClearPerson->Text()).isEmpty()) {
        ShowMsg(QStringLiteral("清理人员不能为空！"), 0);
        return;
    }
    // Both combos were checked non-empty above, so their IDs are real choices. ClearDate goes
    // through Date, where an empty edit gives the stored "no date".
    const QString insert = QStringLiteral("Insert into ClearAsset(zcID,ClearTypeID,ClearPersonID,PZR,ClearDate,Remark)select ") +
                           QStringList{AssetKey(), ComboID(ui->edtClearType), ComboID(ui->edtClearPerson),
                                       SqlText::QuotedTrimmed(ui->edtPZR->text()), Date(ui->edtClearDate), SqlText::QuotedTrimmed(ui->edtMemo->text())}
                               .join(u',');
    // The asset's mark and the disposal row are one change, made only while the asset is still in
    // the register and not disposed of: another copy of the program may have done either since.
    const QString mark = QStringLiteral("update Asset set IsClear =1 where ID=") + AssetKey() + QStringLiteral(" and not IsClear");
    switch (ExecSQLListIfStill(mark, {insert})) {
    case GuardedWrite::Failed: return;
    // Here the asset was deleted or already disposed of; ShowAssetChanged tells which and reads
    // the main list again.
    case GuardedWrite::Unchanged: ShowAssetChanged(QStringLiteral("已清理"), QStringLiteral("清理")); return;
    case GuardedWrite::Written: break;
    }
    // The main list is read again, so the disposed asset leaves it before the dialog closes.
    RefreshMainList();
    ShowMsg(QStringLiteral("清理资产成功！"), 0);
    accept();
}
