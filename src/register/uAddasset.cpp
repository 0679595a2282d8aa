/*
 * Edits one asset row of table Asset. Mode 1 shows a stored asset for change, Mode 2 copies a
 * stored asset under a fresh code, and any other mode starts a new asset. FormShow fills the
 * look-ups and presets, then loads the row. The price, quantity, amount and net rate editors
 * recompute each other as the user types. Saving goes through ValidateAsset, then either
 * InsertAsset or UpdateAsset, both built from ReadValues. The sub-asset and picture pages share
 * the card's code, its CodeRefusal guard and the Writes log, and done() discards their unsaved
 * writes however the card closes.
 */
#include "uAddasset.h"
#include "core/uDictCategory.h"
#include "ui_uAddasset.h"
#include "core/uColumnLimits.h"
#include "uAssetCardSql.h"
#include "uAssetCardWrites.h"
#include "uAssetPicturePage.h"
#include "basicdata/uAssetType.h"
#include "basicdata/uDepInfo.h"
#include "basicdata/uEmployee.h"
#include "core/uAssetSelect.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "core/uOpenCards.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/db/WriteLock.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/text/PlainText.h"
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolBar>

namespace {

// A stored date as the card shows it: none for Null and for 1900-01-01 or earlier, the dates
// the register stores for "no date".
QDate StoredDate(const Field& field)
{
    const QDateTime value = field.AsDateTime();
    if (!value.isValid() || value <= QDateTime(QDate(1900, 1, 1), QTime(0, 0))) return {};
    return value.date();
}

// A look-up list as written: the value it holds, "0" when it holds none.
QString LookUpID(const ImageComboBox* combo)
{
    const QVariant value = combo->Value();
    return value.isNull() ? QStringLiteral("0") : value.toString();
}

}  // namespace

TAddasset::TAddasset(int Mode, int AssetID, QWidget* parent)
    : TBaseEditForm(parent),
      QryMAsset(&DM->AdoConn),
      ui(std::make_unique<Ui::TAddasset>()),
      Writes(std::make_unique<TAssetCardWrites>(Mode != 1)),
      Mode(Mode),
      AssetID(AssetID)
{
    // The designed widgets go into the base form's client area, and the window title is taken from
    // it on the next line.
    ui->setupUi(Client());
    // Each text editor is bound to its column of table Asset.
    LimitToColumns(QStringLiteral("Asset"), {{ui->edtCode, QStringLiteral("zcCode")},
                                             {ui->edtBarCode, QStringLiteral("zcBarCode")},
                                             {ui->edtName, QStringLiteral("zcName")},
                                             {ui->edtGuiGe, QStringLiteral("zcGuiGe")},
                                             {ui->edtCreateFactory, QStringLiteral("zcBornFactory")},
                                             {ui->edtAddress, QStringLiteral("zcSaveAddress")},
                                             {ui->edtmemo, QStringLiteral("zcMemo")}});
    setWindowTitle(Client()->windowTitle());
    dxBarManager1Bar->hide();
    // Fields the clerk cannot type into look so.
    Client()->setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background-color: #f0f0f0; }"));
    // The third tab page is never shown.
    ui->cxPageControl1->setTabVisible(ui->cxPageControl1->indexOf(ui->cxTabSheet3), false);
    SetUpEditors();
    SetUpBrowseMenu();

    // The pages call these each time they need them, so they always see the code and the refusal
    // as they stand at that moment.
    const auto code = [this] { return ui->edtCode->text(); };
    const auto refusal = [this] { return CodeRefusal(); };
    ui->cxTabSheet2->SetCodeSource(code);
    ui->cxTabSheet4->SetCodeSource(code);
    ui->cxTabSheet2->SetCodeGuard(refusal);
    ui->cxTabSheet4->SetCodeGuard(refusal);
    ui->cxTabSheet2->SetWriteLog(Writes.get());
    ui->cxTabSheet4->SetWriteLog(Writes.get());
    GuardedConnect(ui->cxPageControl1, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });

    GuardedConnect(ui->btnOK, &QPushButton::clicked, this, &TAddasset::btnOKClick);
    GuardedConnect(ui->btnCancel, &QPushButton::clicked, this, &TAddasset::btnCancelClick);
    GuardedConnect(ui->btnFirst, &QPushButton::clicked, this, &TAddasset::btnFirstClick);
    GuardedConnect(ui->btnPrior, &QPushButton::clicked, this, &TAddasset::btnPriorClick);
    GuardedConnect(ui->btnNext, &QPushButton::clicked, this, &TAddasset::btnNextClick);
    GuardedConnect(ui->btnLast, &QPushButton::clicked, this, &TAddasset::btnLastClick);

    // The size is fixed to whatever the laid-out content needs.
    adjustSize();
    setFixedSize(size());
}

TAddasset::~TAddasset() = default;

void TAddasset::SetUpEditors()
{
    ui->edtQuantity->SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    ui->edtNetRate->SetDisplayFormat(QStringLiteral(",0.00%;-,0.00%"));
    // The four money editors share one currency format.
    for (NumberEdit* money : {ui->edtPrice, ui->edtAmount, ui->edtCValue, ui->edtYiZheJiu})
        money->SetDisplayFormat(QStringLiteral("￥,0.00;￥-,0.00"));
    MakeDigitsOnly(ui->edtYear, &TAddasset::edtYearKeyPress);

    // These are connected before the presets below are set, so setting a preset runs the same
    // recomputation that typing would.
    GuardedConnect(ui->edtPrice, &NumberEdit::ValueChanged, this, &TAddasset::edtPricePropertiesEditValueChanged);
    GuardedConnect(ui->edtQuantity, &NumberEdit::ValueChanged, this, &TAddasset::edtQuantityPropertiesEditValueChanged);
    GuardedConnect(ui->edtAmount, &NumberEdit::ValueChanged, this, &TAddasset::edtAmountPropertiesEditValueChanged);
    GuardedConnect(ui->edtNetRate, &NumberEdit::ValueChanged, this, &TAddasset::edtNetRatePropertiesEditValueChanged);
    GuardedConnect(ui->edtName, &QLineEdit::returnPressed, this, &TAddasset::edtNameKeyPress);
    GuardedConnect(ui->edtBarCode, &QLineEdit::returnPressed, this, &TAddasset::edtBarCodeKeyPress);
    GuardedConnect(ui->edtAsset, &ButtonEdit::ButtonClick, this, &TAddasset::edtAssetPropertiesButtonClick);
    GuardedConnect(ui->edtUseDep, &ButtonEdit::ButtonClick, this, &TAddasset::edtUseDepPropertiesButtonClick);
    GuardedConnect(ui->edtUsePerson, &ButtonEdit::ButtonClick, this, &TAddasset::edtUsePersonPropertiesButtonClick);

    // The presets are a quantity of 1, a net rate of 6 and 3 years of use. A stored row that is
    // loaded later replaces them.
    ui->edtQuantity->SetValue(1);
    ui->edtNetRate->SetValue(6);
    ui->edtYear->setText(QStringLiteral("3"));
}

// The inherited bar stays hidden; it carries the sub-menu "浏览" whose items navigate as the
// four buttons do. Being on a hidden bar, their shortcuts do not react.
void TAddasset::SetUpBrowseMenu()
{
    auto* menu = new QMenu(QStringLiteral("浏览"), this);
    menu->setObjectName(QStringLiteral("dxBarSubItem1"));
    dxbbFirst = menu->addAction(QStringLiteral("首条"));
    dxbbPrior = menu->addAction(QStringLiteral("上一条"));
    dxbbNext = menu->addAction(QStringLiteral("下一条"));
    dxbbLast = menu->addAction(QStringLiteral("最后一条"));
    dxbbFirst->setObjectName(QStringLiteral("dxbbFirst"));
    dxbbPrior->setObjectName(QStringLiteral("dxbbPrior"));
    dxbbNext->setObjectName(QStringLiteral("dxbbNext"));
    dxbbLast->setObjectName(QStringLiteral("dxbbLast"));
    // Only Prior and Next have shortcuts, F2 and F3.
    dxbbPrior->setShortcut(Qt::Key_F2);
    dxbbNext->setShortcut(Qt::Key_F3);
    GuardedConnect(dxbbFirst, &QAction::triggered, this, &TAddasset::dxbbFirstClick);
    GuardedConnect(dxbbPrior, &QAction::triggered, this, &TAddasset::dxbbPriorClick);
    GuardedConnect(dxbbNext, &QAction::triggered, this, &TAddasset::dxbbNextClick);
    GuardedConnect(dxbbLast, &QAction::triggered, this, &TAddasset::dxbbLastClick);
    dxBarManager1Bar->addAction(menu->menuAction());
}

void TAddasset::ShowAssetCard(int Mode, int AssetID)
{
    // The card is destroyed when exec returns.
    auto card = std::make_unique<TAddasset>(Mode, AssetID);
    // A failure while preparing ends the preparation at that step; the card is shown all the same.
    Guarded([&] { card->FormShow(); });
    card->exec();
}

// ---- showing and loading

void TAddasset::FormShow()
{
    ui->Label21->hide();
    ui->edtYiZheJiu->hide();
    FillLookUps();
    // NextAssetCode proposes a code before the mode is looked at. Mode 1 then overwrites it with
    // the stored code. Mode 2 loads the stored row, whose code replaces the proposal, and then
    // asks for a new code so the copy does not reuse the original's.
    const QDate today = QDate::currentDate();  // one reading: both presets show the same day
    ui->edtInDate->SetDate(today);
    ui->edtOutDate->SetDate(today);
    // This resets the picked references first, so an asset that fails to load saves "0" for each
    // of them.
    PickedDepID = PickedPersonID = PickedTypeID = QStringLiteral("0");
    QString code;
    DM->NextAssetCode(code);
    ui->edtCode->setText(code);

    // The keep-open check box only matters to InsertAsset, so it is hidden on a stored asset.
    ui->cxCheckBox1->setVisible(Mode != 1);
    ui->lblYiZheJie->hide();
    // The code and the bar code of a stored asset are not changed by the card.
    ReadOnlyLook::Apply(ui->edtCode, Mode == 1);
    ReadOnlyLook::Apply(ui->edtBarCode, Mode == 1);
    if (Mode == 1) {
        LoadAsset(AssetID);
    } else if (Mode == 2) {
        LoadAsset(AssetID);
        DM->NextAssetCode(code);
        ui->edtCode->setText(code);
    }
    // Stepping through the main list is offered only when a stored asset is being changed.
    for (QPushButton* button : {ui->btnFirst, ui->btnPrior, ui->btnNext, ui->btnLast}) button->setVisible(Mode == 1);
    ShowGeneralPage();
    ui->edtName->setFocus();  // the code is proposed; the name is the first thing to type
}

void TAddasset::FillLookUps()
{
    FillImageCombo(ui->edtSource, DictLookupSQL(dcAssetSource), 45);
    FillImageCombo(ui->edtOldType, DictLookupSQL(dcDepreciationMethod), 45);
    FillImageCombo(ui->edtUseInfo, DictLookupSQL(dcUsageStatus), 45);
    FillImageCombo(ui->edtUnit, DictLookupSQL(dcUnitOfMeasure), 45);
    // The depreciation method defaults to the list's second entry. With fewer than two entries the
    // combo keeps its current index.
    if (ui->edtOldType->count() > 1) ui->edtOldType->setCurrentIndex(1);
}

void TAddasset::LoadAsset(int ID)
{
    // The ID comes from the caller or from the main list, not from the user, and is appended as a
    // number.
    OpenQuery(QryMAsset, AssetJoinSelect + QStringLiteral(" where a.ID=") + QString::number(ID));
    // When there is no row or its first field is Null, nothing is loaded and the editors keep what
    // they showed before.
    if (QryMAsset.IsEmpty() || QryMAsset.Fields(0).IsNull()) return;
    const auto field = [this](const char* name) { return QryMAsset.FieldByName(QString::fromLatin1(name)); };
    ui->edtCode->setText(field("zcCode").AsString());
    ui->edtBarCode->setText(field("zcBarCode").AsString());
    ui->edtCreateFactory->setText(field("zcBornFactory").AsString());
    ui->edtName->setText(field("zcName").AsString());
    ui->edtmemo->setText(field("zcMemo").AsString());
    ui->edtGuiGe->setText(field("zcGuiGe").AsString());
    ui->edtUnit->SetValue(field("zcJLUnitID").Value());
    ui->edtAddress->setText(field("zcSaveAddress").AsString());
    ui->edtUseInfo->SetValue(field("zcUseInfoID").Value());
    ui->edtOldType->SetValue(field("zcOldTypeID").Value());
    LoadDates();
    ui->edtYear->setText(field("zcUseYear").AsString());
    {
        // The stored figures are shown as they are: an amount or a residual typed over on an
        // earlier save stays, and only a change made on the card recomputes.
        const QSignalBlocker price(ui->edtPrice), quantity(ui->edtQuantity), amount(ui->edtAmount), rate(ui->edtNetRate);
        // The blocked signals keep this order from mattering: without the blockers, setting the
        // price would overwrite the stored amount with quantity × price.
        ui->edtAmount->SetValue(field("zcAmount").AsFloat());
        ui->edtCValue->SetValue(field("zcCanValue").AsFloat());
        ui->edtPrice->SetValue(field("zcPrice").AsFloat());
        ui->edtYiZheJiu->SetValue(field("zcYiZheJiu").AsFloat());
        ui->edtNetRate->SetValue(field("zcNetsalvage").AsFloat());
        ui->edtQuantity->SetValue(field("zcQuantity").AsFloat());
    }
    // When nothing is stored for a reference, LoadReferences resets it to "0", so a Mode 1 step to
    // such a row drops the previous asset's choice.
    LoadReferences();
}

void TAddasset::LoadDates()
{
    ui->edtOutDate->SetDate(StoredDate(QryMAsset.FieldByName(QStringLiteral("zcOutFactoryDate"))));
    ui->edtSource->SetValue(QryMAsset.FieldByName(QStringLiteral("zcSourceID")).Value());
    ui->edtInDate->SetDate(StoredDate(QryMAsset.FieldByName(QStringLiteral("zcInZDate"))));
}

// Category, department and keeper: the ID and the name when one is stored, else "0" and empty.
void TAddasset::LoadReferences()
{
    const auto load = [this](const char* idColumn, const char* nameColumn, QString& id, QString& name, ButtonEdit* edit) {
        const Field stored = QryMAsset.FieldByName(QString::fromLatin1(idColumn));
        // A stored 0 counts as no reference, the same as an empty one.
        if (stored.AsInteger() != 0) {
            id = QString::number(stored.AsInteger());
            name = QryMAsset.FieldByName(QString::fromLatin1(nameColumn)).AsString();
        } else {
            id = QStringLiteral("0");
            name.clear();
        }
        edit->setText(name);
    };
    load("zcUseDepID", "DepName", PickedDepID, PickedDepName, ui->edtUseDep);
    load("zcTypeID", "zcTypeName", PickedTypeID, PickedTypeName, ui->edtAsset);
    load("zcUsePersonID", "EmpName", PickedPersonID, PickedPersonName, ui->edtUsePerson);
}

// ---- computations

void TAddasset::edtPricePropertiesEditValueChanged() { ui->edtAmount->SetValue(ui->edtQuantity->Value() * ui->edtPrice->Value()); }
void TAddasset::edtQuantityPropertiesEditValueChanged() { edtPricePropertiesEditValueChanged(); }
// The net rate is a percentage, so an amount of 300.00 at a rate of 6 gives a residual value of
// 300 × 6 / 100 = 18.00.
void TAddasset::edtAmountPropertiesEditValueChanged() { ui->edtCValue->SetValue(ui->edtAmount->Value() * ui->edtNetRate->Value() / 100.0); }
void TAddasset::edtNetRatePropertiesEditValueChanged() { edtAmountPropertiesEditValueChanged(); }

// ---- pickers: closing a picker without a pick clears the previous choice

void TAddasset::edtAssetPropertiesButtonClick()
{
    // The ID is reset to "0" and the name cleared before the picker runs, so a picker closed
    // without a pick leaves the card with no type.
    PickedTypeID = QStringLiteral("0");
    PickedTypeName.clear();
    TAssetType::PickAssetType(PickedTypeID, PickedTypeName);
    ui->edtAsset->setText(PickedTypeName);
}

void TAddasset::edtUseDepPropertiesButtonClick()
{
    PickedDepID = QStringLiteral("0");
    PickedDepName.clear();
    TDepInfo::PickDepartment(PickedDepID, PickedDepName);
    ui->edtUseDep->setText(PickedDepName);
}

void TAddasset::edtUsePersonPropertiesButtonClick()
{
    PickedPersonID = QStringLiteral("0");
    PickedPersonName.clear();
    TEmployee::PickEmployee(PickedPersonID, PickedPersonName);
    ui->edtUsePerson->setText(PickedPersonName);
}

// ---- keyboard

void TAddasset::edtYearKeyPress(QObject* Sender, QChar& Key) { DigitsOnlyKeyPress(Sender, Key); }
// Return moves the focus on from the name to the bar code, and from the bar code to the asset-type
// picker.
void TAddasset::edtNameKeyPress() { ui->edtBarCode->setFocus(); }
void TAddasset::edtBarCodeKeyPress() { ui->edtAsset->setFocus(); }

void TAddasset::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    // These keys stop here and never reach the dialog's own handling, so Escape does not close the
    // card and Enter does not press a default button. Only the buttons close it.
    case Qt::Key_Enter: event->accept(); return;
    default: TBaseEditForm::keyPressEvent(event);
    }
}

// ---- validation and saving

bool TAddasset::ValidateAsset()
{
    // Every check works on the text with its control characters trimmed, so a code made only of
    // such characters counts as empty.
    const QString code = PlainText::TrimControls(ui->edtCode->text());
    if (code.isEmpty()) {
        ShowMsg(QStringLiteral("资产编号不能为空！"), 0);
        return false;
    }
    // A stored asset keeps its code; a new one must have a code that can name its picture folder.
    if (Mode != 1 && !TAssetPicturePage::CodeCanNameFolder(code)) return false;
    if (PlainText::TrimControls(ui->edtName->text()).isEmpty()) {
        ShowMsg(QStringLiteral("资产名称不能为空！"), 0);
        return false;
    }
    if (PlainText::TrimControls(ui->edtInDate->Text()).isEmpty()) {
        ShowMsg(QStringLiteral("入账日期不能为空！"), 0);
        return false;
    }
    const QString years = PlainText::TrimControls(ui->edtYear->text());
    if (years.isEmpty()) {
        ShowMsg(QStringLiteral("预使用年限不能为空！"), 0);
        return false;
    }
    if (!ui->edtInDate->Date().isValid()) {
        ShowMsg(QStringLiteral("入账日期不是有效的日期！"), 0);
        return false;
    }
    if (!PlainText::TrimControls(ui->edtOutDate->Text()).isEmpty() && !ui->edtOutDate->Date().isValid()) {
        ShowMsg(QStringLiteral("出厂日期不是有效的日期！"), 0);
        return false;
    }
    // The number of years must pass both tests. The regular expression refuses a sign, so "-5"
    // fails, and toInt refuses anything above the int range, so "3000000000" fails. What passes
    // lies between 0 and 2147483647.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = false;
    years.toInt(&ok);
    if (!ok || !digits.match(years).hasMatch()) {
        ShowMsg(QStringLiteral("预使用年限必须是0到2147483647之间的整数！"), 0);
        return false;
    }
    return true;
}

TAssetCardValues TAddasset::ReadValues() const
{
    TAssetCardValues v;
    v.Code = ui->edtCode->text();
    v.BarCode = ui->edtBarCode->text();
    v.Name = ui->edtName->text();
    v.GuiGe = ui->edtGuiGe->text();
    v.BornFactory = ui->edtCreateFactory->text();
    v.OutFactoryDate = ui->edtOutDate->Date();
    v.InZDate = ui->edtInDate->Date();
    // The same trimmed text was validated above, so the toInt here succeeds.
    v.UseYear = PlainText::TrimControls(ui->edtYear->text()).toInt();
    v.NetSalvage = ui->edtNetRate->Value();
    v.CanValue = ui->edtCValue->Value();
    v.Quantity = ui->edtQuantity->Value();
    v.Price = ui->edtPrice->Value();
    v.Amount = ui->edtAmount->Value();
    v.YiZheJiu = ui->edtYiZheJiu->Value();
    // A look-up left empty is written as "0", like the picked references.
    v.OldTypeID = LookUpID(ui->edtOldType);
    v.UseDepID = PickedDepID;
    v.UsePersonID = PickedPersonID;
    v.TypeID = PickedTypeID;
    v.SourceID = LookUpID(ui->edtSource);
    v.UseInfoID = LookUpID(ui->edtUseInfo);
    v.SaveAddress = ui->edtAddress->text();
    v.JLUnitID = LookUpID(ui->edtUnit);
    v.Memo = ui->edtmemo->text();
    // The user who saves is recorded as the maker.
    v.Maker = LoginInfo.UserCode;
    return v;
}

void TAddasset::btnOKClick()
{
    if (!ValidateAsset()) return;
    if (Mode == 1) {
        // A failed update keeps the card open with what was typed.
        if (UpdateAsset()) accept();
        return;
    }
    InsertAsset();
}

void TAddasset::btnCancelClick() { reject(); }

void TAddasset::done(int result)
{
    // done() is reached from accept() and from reject() alike, so every way of closing the card
    // discards the pages' unsaved writes. Guarded keeps a failure there from stopping the close.
    Guarded([this] { Writes->DiscardUnsaved(); });
    TBaseEditForm::done(result);
}

bool TAddasset::CodeOrBarCodeTaken(const QString& code, const QString& barCode)
{
    // The code is checked first, so when both the code and the bar code are taken, only the code's
    // message appears.
    if (RecordExists(QStringLiteral("select * from Asset where zcCode=") + SqlText::QuotedTrimmed(code))) {
        ShowMsg(DuplicateCodeText(code), 0);
        return true;
    }
    // Any number of assets may have no bar code.
    if (!barCode.isEmpty() && RecordExists(QStringLiteral("select * from Asset where zcBarCode=") + SqlText::QuotedTrimmed(barCode))) {
        ShowMsg(BarCodeTakenText(barCode), 0);
        return true;
    }
    return false;
}

// A new or copy card showing the code of a stored asset, or a code that another card holds: that
// asset's or card's sub-assets and pictures are not this card's to show or change.
QString TAddasset::CodeRefusal() const
{
    const QString code = PlainText::TrimControls(ui->edtCode->text());
    // An empty result means the pages may go on. A stored asset, or a card with no code yet, is
    // never refused.
    if (Mode == 1 || code.isEmpty()) return {};
    if (RecordExists(QStringLiteral("select ID from Asset where zcCode=") + SqlText::QuotedTrimmed(code)))
        return DuplicateCodeText(code);
    // A code that no stored asset has can still be held by another open card.
    if (Writes->HeldElsewhere(code)) return HeldByAnotherCardText(code);
    return {};
}

std::function<void()>& TAddasset::InsertHook()
{
    // The default does nothing. Whatever is assigned to this runs between the pre-check and the
    // guarded insert in InsertAsset.
    static std::function<void()> hook = [] {};
    return hook;
}

// The row goes in only while no stored asset has its code or bar code, checked in the same
// immediate unit: two copies saving one code at the same moment cannot both succeed.
bool TAddasset::InsertIfFree(const QString& code, const QString& barCode)
{
    HourGlass hourGlass;
    try {
        WriteLock lock(DM->AdoConn, WriteLock::Wait::AsUsual);
        // The statement inserts the row only when the code and the bar code are free, so one
        // affected row means it went in. Any other count means one of them is taken, and the lock
        // is left uncommitted.
        if (DM->AdoConn.Execute(AssetInsertIfFreeSQL(ReadValues())) == 1) {
            lock.Commit();
            return true;
        }
        // After a refusal this tells which field blocked it: the code if it exists now, otherwise
        // the bar code.
        const bool codeTaken = RecordExists(QStringLiteral("select ID from Asset where zcCode=") + SqlText::QuotedTrimmed(code));
        // The normal cursor comes back before the message is shown in both branches.
        hourGlass.Restore();
        ShowMsg(codeTaken ? DuplicateCodeText(code) : BarCodeTakenText(barCode), 0);
    } catch (const std::exception& e) {
        hourGlass.Restore();
        ShowSqlFailure(QString::fromUtf8(e.what()));
    }
    return false;
}

void TAddasset::InsertAsset()
{
    const QString code = PlainText::TrimControls(ui->edtCode->text());
    const QString barCode = PlainText::TrimControls(ui->edtBarCode->text());
    // What a card that ended without saving left under the code is no part of this asset.
    try {
        // A sweep that fails stops the save and shows the exception's text.
        OpenCards::SweepBeforeSaving(DM->AdoConn, DM->AppPath, code);
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), 0);
        return;
    }
    // Another card writes its pictures and sub-assets under the code: saving would make them ours.
    if (Writes->HeldElsewhere(code)) {
        ShowMsg(HeldByAnotherCardText(code), 0);
        return;
    }
    // This pre-check gives the usual message early. InsertIfFree checks again inside the lock,
    // because a row could arrive between the two.
    if (CodeOrBarCodeTaken(code, barCode)) return;
    InsertHook()();
    if (!InsertIfFree(code, barCode)) return;
    if (IMainFunction* main = GetMainFunction()) main->RefreshAssetList();
    // The rows reported as gone for pictures and sub-assets, and their folder, go into the success
    // message.
    const TAssetCardWrites::Gone gone = Writes->TakeGoneRows();
    ShowMsg(AssetAddedText(gone.Pictures, gone.SubAssets, gone.Folder), 0);
    // With the check box ticked, the card stays open for another asset under the next code, and
    // the other fields keep what was typed.
    if (!ui->cxCheckBox1->isChecked()) {
        accept();
        return;
    }
    QString next;
    DM->NextAssetCode(next);
    ui->edtCode->setText(next);
    ShowGeneralPage();
}

bool TAddasset::UpdateAsset()
{
    if (!ValidateAsset()) return false;
    // Single user, one thread: what exists now still exists when the update runs.
    if (!RecordExists(QStringLiteral("select ID from Asset where ID=") + QString::number(AssetID))) {
        ShowMsg(QStringLiteral("编号为【") + PlainText::TrimControls(ui->edtCode->text()) + QStringLiteral("】的资产已不存在，修改没有保存！"), 2);
        return false;
    }
    // ExecSQL returning false leaves the card open.
    if (!ExecSQL(AssetUpdateSQL(ReadValues(), AssetID))) return false;
    if (IMainFunction* main = GetMainFunction()) main->RefreshAssetList();
    ShowMsg(QStringLiteral("修改资产成功！"), 0);
    return true;
}

// ---- navigation through the main window's list

void TAddasset::Navigate(void (IMainFunction::*step)())
{
    IMainFunction* main = GetMainFunction();
    if (!main) return;
    (main->*step)();
    AssetID = main->CurrentAssetID();
    LoadAsset(AssetID);
    // A sub-asset or picture page in view follows the asset now shown.
    PageChanged(ui->cxPageControl1->currentIndex());
}

void TAddasset::btnFirstClick() { Navigate(&IMainFunction::FirstAsset); }
void TAddasset::btnPriorClick() { Navigate(&IMainFunction::PriorAsset); }
void TAddasset::btnNextClick() { Navigate(&IMainFunction::NextAsset); }
void TAddasset::btnLastClick() { Navigate(&IMainFunction::LastAsset); }

// ---- pages

void TAddasset::PageChanged(int index)
{
    // Only the sub-asset and picture pages refresh when shown. Any other page has nothing to
    // reload.
    QWidget* page = ui->cxPageControl1->widget(index);
    if (page == ui->cxTabSheet2) ui->cxTabSheet2->cxTabSheet2Show();
    else if (page == ui->cxTabSheet4) ui->cxTabSheet4->cxTabSheet4Show();
}

void TAddasset::ShowGeneralPage() { ui->cxPageControl1->setCurrentWidget(ui->cxTabSheet1); }
