/*
 * Shared base for the movement dialogs. The Facts table maps each asset column to the read-only
 * edit that shows it. SetUpMovementForm uses it to style those edits and LoadAssetFacts uses it to
 * fill them. A subclass runs setupUi, then SetUpMovementForm, then sets AssetID before
 * LoadAssetFacts, since AssetKey builds the asset's ID for every query here from AssetID.
 */
#include "uMovementForm.h"
#include "core/uAssetSelect.h"
#include "core/uCommon.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/text/PlainText.h"
#include "platform/ui/ReadOnlyLook.h"
#include <QLineEdit>

namespace {
// The asset's facts: the field of the row and the read-only edit that shows it.
struct Fact {
    const char* field;
    const char* control;
};
// A dialog without one of these edits simply skips it, because findChild then returns null.
constexpr Fact Facts[] = {
    {"zcCode", "edtzcCode"},         {"zcName", "edtName"},           {"UserInfoName", "edtUseInfo"},
    {"zcGuiGe", "edtGuiGe"},         {"zcBornFactory", "edtBornFactory"}, {"EmpName", "edtUsePerson"},
    {"zcSaveAddress", "edtAddress"}, {"DepName", "edtDep"},
};
}  // namespace

TMovementForm::TMovementForm(const QString& VoucherTemplate, QWidget* parent) : TVoucherForm(VoucherTemplate, parent) {}

TMovementForm::~TMovementForm() = default;

void TMovementForm::SetUpMovementForm()
{
    // The facts are read-only, grey and no Tab stop; a click still selects their text for copying.
    for (const Fact& fact : Facts) {
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(fact.control));
        if (edit) ReadOnlyLook::Apply(edit);
    }
    SetUpVoucherForm();
    const std::pair<const char*, const char*> common[] = {
        {"zcCode", "edtzcCode"}, {"zcname", "edtName"}, {"zcUseInfo", "edtUseInfo"}, {"zcGuiGe", "edtGuiGe"},
        {"zcFactory", "edtBornFactory"}, {"zcPZR", "edtPZR"}, {"zcRemark", "edtMemo"},
    };
    for (const auto& [variable, control] : common)
        AnswerText(QString::fromLatin1(variable), findChild<QWidget*>(QString::fromLatin1(control)));
}

std::unique_ptr<Query> TMovementForm::LoadAssetFacts()
{
    // An asset that is missing gives an empty query and empty facts. The query is still returned,
    // so callers must check IsEmpty.
    auto asset = CreateOpenQuery(AssetJoinSelect + QStringLiteral(" where a.ID=") + AssetKey());
    for (const Fact& fact : Facts) {
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(fact.control));
        if (edit) edit->setText(asset->IsEmpty() ? QString() : asset->FieldByName(QString::fromLatin1(fact.field)).AsString());
    }
    return asset;
}

// AssetID is trimmed and read as an integer. Text that is not a number becomes 0, so only digits
// reach the SQL.
QString TMovementForm::AssetKey() const { return SqlText::Integer(PlainText::TrimControls(AssetID).toLongLong()); }

void TMovementForm::ShowAssetChanged(const QString& Changed, const QString& Movement)
{
    auto* code = findChild<QLineEdit*>(QStringLiteral("edtzcCode"));
    // Whether the row still exists decides between the caller's Changed wording and "no longer
    // exists".
    const bool exists = RecordExists(QStringLiteral("select ID from Asset where ID=") + AssetKey());
    ShowMsg(QStringLiteral("编号为【") + PlainText::TrimControls(code ? code->text() : QString()) + QStringLiteral("】的资产") +
                (exists ? Changed : QStringLiteral("已不存在")) + QStringLiteral("，") + Movement + QStringLiteral("没有保存！"),
            0);
    RefreshMainList();
}

void TMovementForm::RefreshMainList()
{
    // Without a main window, GetMainFunction gives null and nothing is refreshed.
    if (IMainFunction* main = GetMainFunction()) main->RefreshAssetList();
}
