#include "uMoveAsset.h"
#include "ui_uMoveAsset.h"
#include "uMovementValues.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/text/PlainText.h"

using namespace MovementValues;

TMoveAsset::TMoveAsset(QWidget* parent)
    : TMovementForm(QStringLiteral("Report\\acMoveReport.rmf"), parent), ui(std::make_unique<Ui::TMoveAsset>())
{
    ui->setupUi(this);
    SetUpMovementForm();
    const std::pair<const char*, const QWidget*> variables[] = {
        {"ADep", ui->edtDep},
        {"BDep", ui->edtNowDep},
        {"ABaoGuanRen", ui->edtUsePerson},
        {"BBaoGuanRen", ui->edtNowUsePerson},
        {"AAddress", ui->edtAddress},
        {"BAddress", ui->edtNowAddress},
        {"MovePerson", ui->edtMovePerson},
        {"MoveDate", ui->edtMoveDate},
    };
    for (const auto& [name, control] : variables) AnswerText(QString::fromLatin1(name), control);
    Answer(QStringLiteral("mhtitlemove"), [] { return QVariant(CompanyInfoRec.Name + QStringLiteral("资产转移凭证")); });
}

TMoveAsset::~TMoveAsset() = default;

std::unique_ptr<TMoveAsset> TMoveAsset::Open(const QString& AssetID)
{
    auto form = std::make_unique<TMoveAsset>();
    form->AssetID = AssetID;
    form->ui->edtMoveDate->SetDate(QDate::currentDate());
    form->LoadAsset();
    form->FormShow();
    return form;
}

void TMoveAsset::ShowMoveAsset(const QString& AssetID) { Open(AssetID)->exec(); }

void TMoveAsset::LoadAsset()
{
    const auto asset = LoadAssetFacts();
    // An asset without a department or keeper moves from "none", 0, as the asset card writes it.
    auto id = [&](const char* field) {
        return asset->IsEmpty() ? QStringLiteral("0") : QString::number(asset->FieldByName(QString::fromLatin1(field)).AsInteger());
    };
    UseDepID = id("zcUseDepID");
    UsePersonID = id("zcUsePersonID");
    SaveAddress = asset->IsEmpty() ? QString() : asset->FieldByName(QStringLiteral("zcSaveAddress")).AsString();
}

// The asset's update, made only while the asset is in the register, not disposed of, and where
// the dialog showed it: another copy of the program may have changed any of that since.
QString TMoveAsset::UpdateWhereStillShown(const QString& values) const
{
    return QStringLiteral("update Asset set ") + values + QStringLiteral(" where ID =") + AssetKey() +
           QStringLiteral(" and not IsClear and coalesce(zcUseDepID,0)=") + UseDepID +
           QStringLiteral(" and coalesce(zcUsePersonID,0)=") + UsePersonID +
           QStringLiteral(" and coalesce(zcSaveAddress,'')=") + SqlText::QuotedAsIs(SaveAddress);
}

void TMoveAsset::FormShow()
{
    FillImageCombo(ui->edtNowUsePerson, QStringLiteral("select ID,EMPName From Employee Order By ID"), 45);
    FillImageCombo(ui->edtNowDep, QStringLiteral("select ID,Caption From Dep where ID <> 1"), 45);
}

// An "after" left empty keeps what the asset has; the control then shows that value, so the
// voucher shows the real before and after. Clearing a keeper or a place is done on the asset card.
QString TMoveAsset::KeptOrChosen(ImageComboBox* after, const QString& current)
{
    const QString chosen = ComboID(after);
    if (chosen != QLatin1String("0")) return chosen;
    after->SetValue(current);
    return current;
}

// The clerk is told, and the dialog shows the asset as it is now, so that a second 确定 moves it
// from where it really is.
void TMoveAsset::ShowAssetMovedMeanwhile()
{
    const bool disposed = RecordExists(QStringLiteral("select ID from Asset where IsClear and ID=") + AssetKey());
    ShowAssetChanged(disposed ? QStringLiteral("已清理") : QStringLiteral("的使用部门、保管人或存放地点已被修改"), QStringLiteral("转移"));
    LoadAsset();
}

void TMoveAsset::btnOKClick()
{
    // One transfer per opening: the dialog stays open for the voucher only.
    if (!ui->btnOK->isEnabled()) return;
    // What the clerk chose, before the empty "after" controls are filled with the asset's values.
    const QVariant depChosen = ui->edtNowDep->Value();
    const QVariant personChosen = ui->edtNowUsePerson->Value();
    const QString addressTyped = ui->edtNowAddress->text();
    const QString nowDep = KeptOrChosen(ui->edtNowDep, UseDepID);
    const QString nowPerson = KeptOrChosen(ui->edtNowUsePerson, UsePersonID);
    if (PlainText::TrimControls(ui->edtNowAddress->text()).isEmpty()) ui->edtNowAddress->setText(ui->edtAddress->text());
    const QString nowAddress = SqlText::QuotedTrimmed(ui->edtNowAddress->text());
    const QString insert =
        QStringLiteral("Insert into MoveAsset(zcID,zcDepID,zcAddress,zcUsePersonID,NowDepID,NowAddress,NowUsePersonID,"
                       "MovePerson,MovePZRen,MoveDate,Remark) select ") +
        QStringList{AssetKey(), UseDepID, SqlText::QuotedTrimmed(ui->edtAddress->text()), UsePersonID, nowDep, nowAddress, nowPerson,
                    SqlText::QuotedTrimmed(ui->edtMovePerson->text()), SqlText::QuotedTrimmed(ui->edtPZR->text()), Date(ui->edtMoveDate),
                    SqlText::QuotedTrimmed(ui->edtMemo->text())}
            .join(u',');
    const QString update = UpdateWhereStillShown(QStringLiteral("zcUseDepID=") + nowDep + QStringLiteral(",zcSaveAddress=") +
                                                  nowAddress + QStringLiteral(",zcUsePersonID=") + nowPerson);
    // The asset's new place and the movement row are one change: both or neither.
    switch (ExecSQLListIfStill(update, {insert})) {
    case GuardedWrite::Failed: return;
    case GuardedWrite::Unchanged:
        // The values filled in were the asset's former ones: the clerk's choice comes back.
        ui->edtNowDep->SetValue(depChosen);
        ui->edtNowUsePerson->SetValue(personChosen);
        ui->edtNowAddress->setText(addressTyped);
        ShowAssetMovedMeanwhile();
        return;
    case GuardedWrite::Written: break;
    }
    ui->btnOK->setEnabled(false);
    RefreshMainList();
    ShowMsg(QStringLiteral("资产转移成功！"), 0);
}
