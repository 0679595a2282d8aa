/*
 * Base of the movement dialogs. A derived form passes its template path, runs setupUi, then calls
 * SetUpVoucherForm and registers its variables with Answer or AnswerText. When the report asks for
 * a variable, RMReport1GetValue walks the registered list in order. Each print reloads the
 * template through LoadVoucher before the preview.
 */
#include "uVoucherForm.h"
#include "uMovementValues.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "platform/os/PathHelper.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Guard.h"
#include "platform/ui/TabOrder.h"
#include <QKeyEvent>
#include <QLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QPushButton>

TVoucherForm::TVoucherForm(const QString& VoucherTemplate, QWidget* parent)
    : TBaseForm(parent), voucherTemplate_(VoucherTemplate)
{
    // Routes every value request of the report to RMReport1GetValue; the lambda holds this, and
    // RMReport1 is a member, so both end together.
    RMReport1.SetOnGetValue([this](const QString& name, QVariant& value) { return RMReport1GetValue(name, value); });
}

TVoucherForm::~TVoucherForm() = default;

void TVoucherForm::SetUpVoucherForm()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // With no button marked default or auto-default, Enter presses none of them.
    for (auto* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // findChild looks the buttons up by object name, so setupUi must already have created btnOK,
    // btnCancel and btnPrint.
    GuardedConnect(findChild<QPushButton*>(QStringLiteral("btnOK")), &QPushButton::clicked, this, [this] { btnOKClick(); });
    GuardedConnect(findChild<QPushButton*>(QStringLiteral("btnCancel")), &QPushButton::clicked, this, &TVoucherForm::btnCancelClick);
    GuardedConnect(findChild<QPushButton*>(QStringLiteral("btnPrint")), &QPushButton::clicked, this, [this] { btnPrintClick(); });
    // The one page "常规" needs no tab of its own to reach by key: the dialog opens on its first field.
    for (auto* pages : findChildren<QTabWidget*>()) {
        // Only tab widgets with a single page lose their focus.
        if (pages->count() > 1) continue;
        pages->setFocusPolicy(Qt::NoFocus);
        pages->tabBar()->setFocusPolicy(Qt::NoFocus);
    }
    // Runs last, after the focus policies are set, so the order built from the layout leaves out
    // the single-page tabs.
    SetTabOrderByLayout(this);
}

void TVoucherForm::AnswerText(const QString& Name, const QWidget* Control)
{
    // The closure reads the control when the report asks, so the voucher shows what the field
    // holds at print time, not at registration.
    Answer(Name, [Control] { return QVariant(MovementValues::ShownText(Control)); });
}

void TVoucherForm::Answer(const QString& Name, std::function<QVariant()> Value)
{
    voucherValues_.append({Name, std::move(Value)});
}

bool TVoucherForm::RMReport1GetValue(const QString& ParName, QVariant& ParValue) const
{
    for (const VoucherValue& variable : voucherValues_) {
        // The comparison ignores case, so a template asking for "WXFEE" matches a variable
        // registered as "wxFee". With duplicate names, the earliest registration wins.
        if (ParName.compare(variable.name, Qt::CaseInsensitive) != 0) continue;
        ParValue = variable.value();
        return true;
    }
    return false;
}

bool TVoucherForm::LoadVoucher()
{
    try {
        // Only ReportError is caught here; it becomes an information box and false, and
        // btnPrintClick then skips the preview.
        RMReport1.LoadFromFile(PathHelper::Resolve(DM->AppPath, voucherTemplate_));
    } catch (const ReportError& e) {
        ShowMsg(e.message(), 0);
        return false;
    }
    return true;
}

void TVoucherForm::btnPrintClick()
{
    if (LoadVoucher()) RMReport1.ShowPreview(this);
}

void TVoucherForm::btnCancelClick() { reject(); }

void TVoucherForm::keyPressEvent(QKeyEvent* event)
{
    // Esc would close the dialog and drop what was typed: these dialogs have no cancel key.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    TBaseForm::keyPressEvent(event);
}
