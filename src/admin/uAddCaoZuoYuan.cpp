/*
 * Dialog for adding or changing one operator row in InSys. ShowAddCaoZuoYuan refuses to open in
 * add mode when no code is left to propose. Otherwise it sets Mode and OperatorCode, which
 * FormShow reads to fill the fields, so both must be set before FormShow runs. btnOKClick checks
 * the typed text and hands it to Save. Save inserts or updates the row with the password stored as
 * a hash, and updates the session when the row is the logged-in operator's.
 */
#include "uAddCaoZuoYuan.h"
#include "ui_uAddCaoZuoYuan.h"
#include "core/uColumnLimits.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "core/uOperatorCodes.h"
#include "core/uPasswordHash.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/text/PlainText.h"
#include "platform/ui/ReadOnlyLook.h"
#include <stdexcept>

TAddCaoZuoYuan::TAddCaoZuoYuan(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAddCaoZuoYuan>())
{
    ui->setupUi(this);
    ReadOnlyLook::Apply(ui->edtCode);  // proposed or stored: the code is never typed
    LimitToColumns(QStringLiteral("InSys"), {{ui->edtName, QStringLiteral("FName")}});
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    GuardedConnect(ui->btnOK, &QPushButton::clicked, this, &TAddCaoZuoYuan::btnOKClick);
    GuardedConnect(ui->btnClose, &QPushButton::clicked, this, &TAddCaoZuoYuan::btnCloseClick);
}

TAddCaoZuoYuan::~TAddCaoZuoYuan() = default;

QString TAddCaoZuoYuan::NextOperatorCode()
{
    // Rows with a null code are left out, and every other code goes to OperatorCodes::Proposed.
    // ShowAddCaoZuoYuan reads an empty answer as all codes taken.
    const auto query = CreateOpenQuery(QStringLiteral("select FCode from InSys where FCode is not null"));
    QStringList codes;
    for (; !query->Eof(); query->Next()) codes << query->Fields(0).AsString();
    return OperatorCodes::Proposed(codes);
}

void TAddCaoZuoYuan::FormShow()
{
    if (Mode == 0) {
        ui->edtCode->setText(NextOperatorCode());
        ui->edtName->clear();
        ui->edtPassword->clear();
        setWindowTitle(QStringLiteral("增加操作员"));
        return;
    }
    setWindowTitle(QStringLiteral("修改操作员"));
    // When modifying, the row is looked up by the code the dialog was opened with, quoted and
    // trimmed.
    const auto query = CreateOpenQuery(QStringLiteral("select * from InSys where FCode=") + SqlText::QuotedTrimmed(OperatorCode));
    // A row deleted meanwhile leaves the fields empty.
    ui->edtCode->setText(query->IsEmpty() ? QString() : query->FieldByName(QStringLiteral("FCode")).AsString());
    ui->edtName->setText(query->IsEmpty() ? QString() : query->FieldByName(QStringLiteral("FName")).AsString());
    // The stored password is never shown; an empty field keeps it.
    ui->edtPassword->clear();
}

void TAddCaoZuoYuan::btnOKClick()
{
    // The text checked below is the field text trimmed by PlainText::TrimControls, and that same
    // text is what Save stores.
    const QString code = PlainText::TrimControls(ui->edtCode->text());
    const QString name = PlainText::TrimControls(ui->edtName->text());
    const QString password = PlainText::TrimControls(ui->edtPassword->text());
    if (code.isEmpty()) {
        ShowMsg(QStringLiteral("编号不能为空！"), 0);
        return;
    }
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("姓名不能为空！"), 0);
        return;
    }
    // A password is required only when adding; when modifying, an empty one leaves Fword as it
    // was.
    if (password.isEmpty() && Mode == 0) {
        ShowMsg(QStringLiteral("密码不能为空1"), 0);
        return;
    }
    // A rejected statement has shown its box; the dialog stays open with what was typed.
    if (!Save(code, name, password)) return;
    ShowMsg(Mode == 0 ? QStringLiteral("增加操作员成功！") : QStringLiteral("修改操作员成功"), 0);
    accept();
}

bool TAddCaoZuoYuan::Save(const QString& code, const QString& name, const QString& password)
{
    // An empty password gives an empty word, which the update leaves out. The insert never gets an
    // empty word, because adding requires a password.
    const QString word = password.isEmpty() ? QString() : SqlText::QuotedTrimmed(PasswordHash::Make(password));
    if (Mode == 0)
        return ExecSQL(QStringLiteral("Insert into InSys(FCode,FName,Fword) Select ") + SqlText::QuotedTrimmed(code) + u',' +
                       SqlText::QuotedTrimmed(name) + u',' + word);
    // The code itself may change, so the row is found by OperatorCode, the code it had when the
    // dialog opened.
    const bool saved = ExecSQL(QStringLiteral("update InSys set FCode=") + SqlText::QuotedTrimmed(code) + QStringLiteral(",FName=") +
                               SqlText::QuotedTrimmed(name) + (word.isEmpty() ? QString() : QStringLiteral(",Fword=") + word) +
                               QStringLiteral(" where FCode=") + SqlText::QuotedTrimmed(OperatorCode));
    // The logged-in operator's own row: the session follows the new name and password, so that a
    // later password change asks for the password that is now valid.
    if (saved && PlainText::TrimControls(OperatorCode).compare(PlainText::TrimControls(LoginInfo.UserCode), Qt::CaseInsensitive) == 0) {
        LoginInfo.UserName = name;
        // The session keeps the typed password, not its hash, because TModifyPassword compares the
        // old password typed there against this value.
        if (!password.isEmpty()) LoginInfo.Password = password;
    }
    return saved;
}

void TAddCaoZuoYuan::btnCloseClick() { reject(); }

void TAddCaoZuoYuan::ShowAddCaoZuoYuan(int Mode, const QString& Code)
{
    // This check runs before the dialog exists, so a full table shows the message without an empty
    // dialog. FormShow asks for the code again.
    if (Mode == 0 && NextOperatorCode().isEmpty()) {
        ShowMsg(QStringLiteral("操作员已满99个，不能再增加！"), 0);
        return;
    }
    auto dialog = std::make_unique<TAddCaoZuoYuan>();
    dialog->Mode = Mode;
    dialog->OperatorCode = Code;
    dialog->FormShow();
    dialog->exec();
}
