/*
 * Sets one Asset column to one value for every asset selected in the main window. The field list
 * comes from BatchAssetModify rows with a tag; each item's value joins the field name and the tag
 * with '_', and the tag picks which of six editor panels is shown. 确定 validates the shown editor's
 * value, builds a single update with an ID In list, asks for confirmation, runs it and refreshes
 * the main list. ShowBatchModify creates the dialog, fills it through FormShow and runs it
 * modally.
 */
#include "uBatchModifyAsset.h"
#include "ui_uBatchModifyAsset.h"
#include "basicdata/uAssetType.h"
#include "basicdata/uDepInfo.h"
#include "core/uBaseEditForm.h"
#include "core/uColumnLimits.h"
#include "core/uCommon.h"
#include "core/uDM.h"
#include "core/uDictCategory.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "depreciation/MoneyRound.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageLists.h"
#include "platform/text/PlainText.h"
#include <QDate>
#include <QRegularExpression>

namespace {

// Fields whose value is chosen in the image combo, each with the query that fills it; the employee
// query leaves out those who have left.
const std::pair<const char*, QString> ComboQueries[] = {
    {"zcSourceID", DictLookupSQL(dcAssetSource)},
    {"zcJLUnitID", DictLookupSQL(dcUnitOfMeasure)},
    {"zcUseInfoID", DictLookupSQL(dcUsageStatus)},
    {"zcOldTypeID", DictLookupSQL(dcDepreciationMethod)},
    {"zcUsePersonID", QStringLiteral("select ID,EmpName from Employee where not leave")},
};

// The largest value a whole-number column of the register takes.
constexpr qint64 MaxWholeNumber = 2147483647;

}  // namespace

TBatchModifyAsset::TBatchModifyAsset(QWidget* parent)
    : TBaseForm(parent), QryComobox(&DM->AdoConn), ui(std::make_unique<Ui::TBatchModifyAsset>())
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("批量修改资产"));
    setFixedSize(size());
    ui->Image1->setPixmap(ImageLists::Common(27).pixmap(16, 16));
    ui->edtFloat->SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    TBaseEditForm::MakeDigitsOnly(ui->edtOnlyChar, &TBatchModifyAsset::edtOnlyCharKeyPress);
    GuardedConnect(ui->edtFiledName, &QComboBox::currentIndexChanged, this, &TBatchModifyAsset::edtFiledNamePropertiesEditValueChanged);
    GuardedConnect(ui->edtLookUp, &ButtonEdit::ButtonClick, this, &TBatchModifyAsset::edtLookUpPropertiesButtonClick);
    GuardedConnect(ui->btnOK, &QPushButton::clicked, this, &TBatchModifyAsset::btnOKClick);
    // Closes without writing anything.
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TBatchModifyAsset::~TBatchModifyAsset() = default;

void TBatchModifyAsset::ShowBatchModify()
{
    // The dialog is destroyed when exec returns.
    auto form = std::make_unique<TBatchModifyAsset>();
    // Filled before exec so the field list, the selected IDs and their count are ready when the
    // dialog appears.
    form->FormShow();
    form->exec();
}

void TBatchModifyAsset::FormShow()
{
    LoadFieldList();
    ui->edtFiledName->setFocus();  // the field to change comes first
    SelectedIDs.clear();
    // Without the main window the list stays empty and the label shows 0.
    if (IMainFunction* main = GetMainFunction()) main->GetSelectedAssetIDs(SelectedIDs);
    ui->Label2->setText(QStringLiteral("当前要修改的记录数为【") + QString::number(SelectedIDs.size()) + QStringLiteral("】条记录"));
    ResetEditors();
}

void TBatchModifyAsset::LoadFieldList()
{
    OpenQuery(QryComobox, QStringLiteral("select FieldName,Caption,Tag From BatchAssetModify where length(tag) >0"));
    // Blocked so that filling the list does not run the field-change handler.
    const QSignalBlocker block(ui->edtFiledName);
    ui->edtFiledName->ClearItems();
    // The empty first item has a null value: no field chosen.
    ui->edtFiledName->AddItem(QString(), QVariant(), -1);
    for (int row = 0; row < QryComobox.RecordCount(); ++row)
        ui->edtFiledName->AddItem(QryComobox.Text(row, 1), QryComobox.Text(row, 0) + u'_' + QryComobox.Text(row, 2), -1);
    ui->edtFiledName->ClearValue();
}

// The text panel is the one shown before a field is chosen.
void TBatchModifyAsset::ResetEditors() { ShowEditor(Editor::Char); }

void TBatchModifyAsset::ShowEditor(Editor editor)
{
    ui->pnlDate->setVisible(editor == Editor::Date);
    ui->pnlChar->setVisible(editor == Editor::Char);
    ui->pnlFloat->setVisible(editor == Editor::Float);
    ui->pnlLookUp->setVisible(editor == Editor::LookUp);
    ui->pnlCombox->setVisible(editor == Editor::Combox);
    ui->pnlOnlyChar->setVisible(editor == Editor::OnlyChar);
}

TBatchModifyAsset::Editor TBatchModifyAsset::ShownEditor() const
{
    // isHidden rather than isVisible, so the answer holds before the dialog is shown; ShowEditor
    // leaves at most one panel unhidden.
    if (!ui->pnlDate->isHidden()) return Editor::Date;
    if (!ui->pnlChar->isHidden()) return Editor::Char;
    if (!ui->pnlFloat->isHidden()) return Editor::Float;
    if (!ui->pnlLookUp->isHidden()) return Editor::LookUp;
    if (!ui->pnlCombox->isHidden()) return Editor::Combox;
    if (!ui->pnlOnlyChar->isHidden()) return Editor::OnlyChar;
    return Editor::None;
}

void TBatchModifyAsset::edtFiledNamePropertiesEditValueChanged()
{
    const QVariant value = ui->edtFiledName->Value();
    // Choosing the empty item leaves the panels as they were.
    if (value.isNull()) return;
    const QString text = value.toString();
    const int split = int(text.indexOf(u'_'));
    // Split at the first '_': "zcSourceID_edtCombox" gives field zcSourceID and tag edtCombox, so
    // the combo panel.
    ChosenField = split < 0 ? text : text.left(split);
    const QString kind = split < 0 ? QString() : text.mid(split + 1);
    const std::pair<const char*, Editor> kinds[] = {{"edtDate", Editor::Date},     {"edtChar", Editor::Char},
                                                    {"edtFloat", Editor::Float},   {"edtLookUp", Editor::LookUp},
                                                    {"edtCombox", Editor::Combox}, {"edtOnlyChar", Editor::OnlyChar}};
    Editor editor = Editor::None;
    for (const auto& [tag, kindEditor] : kinds)
        if (kind.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0) editor = kindEditor;
    ShowEditor(editor);
    switch (editor) {
    case Editor::Date: ui->edtDate->SetDate(QDate::currentDate()); break;
    case Editor::Char:
        ui->edtChar->clear();
        LimitToColumn(ui->edtChar, QStringLiteral("Asset"), ChosenField, ui->edtFiledName->Text());
        break;
    case Editor::Float: ui->edtFloat->SetValue(0); break;
    case Editor::LookUp:
        LookUpID.clear();
        LookUpCaption.clear();
        ui->edtLookUp->setText(QString());
        break;
    case Editor::OnlyChar: ui->edtOnlyChar->clear(); break;
    case Editor::Combox:
        for (const auto& [field, sql] : ComboQueries)
            if (ChosenField == QLatin1String(field)) FillImageCombo(ui->edtCombox, sql, 45);
        break;
    case Editor::None: break;
    }
}

void TBatchModifyAsset::edtLookUpPropertiesButtonClick()
{
    bool (*pick)(QString&, QString&) = nullptr;
    if (ChosenField == u"zcTypeID") pick = &TAssetType::PickAssetType;
    else if (ChosenField == u"zcUseDepID") pick = &TDepInfo::PickDepartment;
    // Only zcTypeID and zcUseDepID have pickers; for any other field the button does nothing.
    if (!pick) return;
    // Preset to "0" so a cancelled pick is seen as empty in ValidateBatch.
    LookUpID = QStringLiteral("0");
    LookUpCaption.clear();
    pick(LookUpID, LookUpCaption);
    if (!LookUpID.isEmpty()) ui->edtLookUp->setText(LookUpCaption);
}

bool TBatchModifyAsset::ValidateBatch()
{
    const QVariant field = ui->edtFiledName->Value();
    if (field.isNull() || field.toString().isEmpty()) {
        ShowMsg(QStringLiteral("请选择要修改的字段名称！"), 0);
        return false;
    }
    // The column name goes into the statement as it stands: it must be a plain identifier.
    if (!QRegularExpression(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$")).match(ChosenField).hasMatch()) {
        ShowMsg(QStringLiteral("请选择要修改的字段名称！"), 0);
        return false;
    }
    const Editor editor = ShownEditor();
    // Date and Float editors always hold a value, so they never count as empty.
    const bool empty = (editor == Editor::Char && PlainText::TrimControls(ui->edtChar->text()).isEmpty()) ||
                       // A cancelled picker leaves ID "0": nothing was chosen.
                       (editor == Editor::LookUp && (LookUpID.isEmpty() || LookUpID == u"0" || LookUpCaption.isEmpty())) ||
                       (editor == Editor::OnlyChar && PlainText::TrimControls(ui->edtOnlyChar->text()).isEmpty()) ||
                       (editor == Editor::Combox && (ui->edtCombox->Value().isNull() || ui->edtCombox->Value().toString().isEmpty()));
    if (empty) {
        ShowMsg(QStringLiteral("字段值不能为空！"), 0);
        return false;
    }
    if (editor == Editor::OnlyChar) {
        bool ok = false;
        const qint64 number = PlainText::TrimControls(ui->edtOnlyChar->text()).toLongLong(&ok);
        // Non-digits fail the conversion; e.g. "2147483648" passes it but exceeds the limit and is
        // refused.
        if (!ok || number > MaxWholeNumber) {
            ShowMsg(QStringLiteral("字段值必须是0到2147483647之间的整数！"), 0);
            return false;
        }
    }
    if (editor == Editor::Date && !ui->edtDate->Date().isValid()) {
        ShowMsg(QStringLiteral("字段值不是有效的日期！"), 0);
        return false;
    }
    // Last, since none of the checks above apply to a field without an editor.
    if (editor == Editor::None) {
        ShowMsg(QStringLiteral("该字段不能批量修改！"), 0);
        return false;
    }
    return true;
}

QString TBatchModifyAsset::StatementValue(Editor editor) const
{
    switch (editor) {
    case Editor::Date: return SqlText::Date(ui->edtDate->Date());
    case Editor::Char: return SqlText::QuotedTrimmed(ui->edtChar->text());
    // Rounded as money before it goes into the statement.
    case Editor::Float: return SqlText::Number(RoundMoney(ui->edtFloat->Value()));
    // The picked ID goes in unquoted.
    case Editor::LookUp: return LookUpID;
    // Reformatted from the trimmed text, e.g. "007" becomes 7.
    case Editor::OnlyChar: return QString::number(PlainText::TrimControls(ui->edtOnlyChar->text()).toLongLong());
    case Editor::Combox: return ui->edtCombox->Value().toString();
    case Editor::None: break;
    }
    return {};
}

QString TBatchModifyAsset::ShownValue(Editor editor) const
{
    switch (editor) {
    case Editor::Date: return ui->edtDate->Date().toString(QStringLiteral("yyyy-MM-dd"));
    case Editor::Char: return ui->edtChar->text();
    // The confirmation shows the rounded figure that will be written, not the typed one.
    case Editor::Float: return StatementValue(editor);
    case Editor::LookUp: return LookUpCaption;
    case Editor::OnlyChar: return ui->edtOnlyChar->text();
    case Editor::Combox: return ui->edtCombox->Text();
    case Editor::None: break;
    }
    return {};
}

void TBatchModifyAsset::btnOKClick()
{
    if (!ValidateBatch()) return;
    const Editor editor = ShownEditor();
    // The blanks of each form as the statements have always had them.
    const QString assign = editor == Editor::Date ? QStringLiteral("= ") : QStringLiteral(" = ");
    const QString where = editor == Editor::LookUp ? QStringLiteral("  where ID In(") : QStringLiteral(" where ID In(");
    // E.g. zcUseInfoID set to combo value 3 for IDs 5 and 9 gives "update Asset set zcUseInfoID =
    // 3 where ID In(5,9)".
    const QString sql = QStringLiteral("update Asset set ") + ChosenField + assign + StatementValue(editor) + where +
                        SelectedIDs.join(u',') + u')';
    // ShowMsg with 1 asks a question; declining returns before anything is written.
    if (!ShowMsg(QStringLiteral("你确定批量修改【") + ui->edtFiledName->Text() + QStringLiteral("】的数据为【") + ShownValue(editor) +
                     QStringLiteral("】吗？"),
                 1))
        return;
    // On failure the dialog stays open with its values.
    if (!ExecSQL(sql)) return;
    // The dialog is not closed after success, so another field can be changed for the same
    // selection.
    if (IMainFunction* main = GetMainFunction()) main->RefreshAssetList();
    ShowMsg(QStringLiteral("批量修改成功！"), 0);
}

// The key filter installed on edtOnlyChar in the constructor.
void TBatchModifyAsset::edtOnlyCharKeyPress(QObject* Sender, QChar& Key) { TBaseEditForm::DigitsOnlyKeyPress(Sender, Key); }
