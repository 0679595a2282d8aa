/*
 * Runs the login dialog. FormShow fills the operator combo from InSys and, in lock mode, fixes the
 * operator. btnLoginClick checks the typed password against the stored hash and fills LoginInfo on
 * success. ShowLogin shows the dialog modally, or, while a startup script is active, logs in
 * through LoginWithoutScreen without showing it. Leaving the lock screen without logging in ends
 * the application's event loop.
 */
#include "uLogin.h"
#include "ui_uLogin.h"
#include "uDM.h"
#include "uPasswordHash.h"
#include "uStartupScript.h"
#include "u_PubUtils.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageLists.h"
#include "platform/text/PlainText.h"
#include <QCoreApplication>
#include <QKeyEvent>

// qryLogin runs on the data module's connection, so the data module must exist before a TLogin is
// built.
TLogin::TLogin(QWidget* parent) : QDialog(parent), qryLogin(&DM->AdoConn), ui(std::make_unique<Ui::TLogin>())
{
    ui->setupUi(this);
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    ui->Image2->setPixmap(ImageLists::Common(85).pixmap(16, 16));
    ui->Image3->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-password"), ImageLists::Common(27)).pixmap(16, 16));
    // Both edits are filtered so that Enter moves from the name to the password, and from the
    // password to 登陆.
    ui->edtUserName->installEventFilter(this);
    ui->edtPassword->installEventFilter(this);
    GuardedConnect(ui->btnLogin, &QPushButton::clicked, this, &TLogin::btnLoginClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TLogin::reject);
}

TLogin::~TLogin() = default;

void TLogin::FormShow()
{
    FillImageCombo(ui->edtUserName, QStringLiteral("select FCode,FName From InSys Order By FCode"), 85);
    ui->Label3->setVisible(false);
    // Mode 1 is the lock screen: the operator stays the logged-in one and cannot be changed.
    if (Mode == 1) {
        ui->edtUserName->SetValue(LoginInfo.UserCode);
        ui->edtUserName->setEnabled(false);
        setWindowTitle(QStringLiteral("系统锁定"));
    }
    ui->edtUserName->setFocus();
}

void TLogin::btnLoginClick()
{
    if (PlainText::TrimControls(ui->edtUserName->Text()).isEmpty()) {
        ShowMsg(QStringLiteral("请选择用户名！"), 0);
        return;
    }
    const QString password = PlainText::TrimControls(ui->edtPassword->text());
    if (password.isEmpty()) {
        ShowMsg(QStringLiteral("密码不能为空！"), 0);
        return;
    }
    // The combo's value is the FCode of the chosen row. Its text is the operator's name, which
    // LoginInfo keeps as UserName.
    const QString code = ui->edtUserName->Value().toString();
    // Codes are unique: the one row of the code holds the hash the password must match.
    OpenQuery(qryLogin, QStringLiteral("select * from InSys where FCode=") + SqlText::QuotedTrimmed(code));
    // An unknown code and a wrong password give the same message. The result is set to Rejected so
    // that LoginWithoutScreen sees the failure.
    if (qryLogin.IsEmpty() || !PasswordHash::Matches(password, qryLogin.FieldByName(QStringLiteral("FWord")).AsString())) {
        setResult(QDialog::Rejected);
        ShowMsg(QStringLiteral("用户名或密码不正确！"), 0);
        return;
    }
    LoginInfo.UserCode = code;
    LoginInfo.UserName = ui->edtUserName->Text();
    LoginInfo.Password = password;
    accept();
}

bool TLogin::LoginWithoutScreen(const QString& code, const QString& password)
{
    // In lock mode FormShow has already fixed the operator, so only the password is typed.
    if (Mode == 0) ui->edtUserName->SetValue(code);
    ui->edtPassword->setText(password);
    // btnLoginClick returns nothing, so success is read afterwards from result(), which accept()
    // sets.
    Guarded([this] { btnLoginClick(); });
    if (result() == QDialog::Accepted) return true;
    reject();
    return false;
}

void TLogin::reject()
{
    QDialog::reject();
    // Closing the lock screen without logging in tells the application's event loop to exit with
    // code 0.
    if (Mode == 1) QCoreApplication::exit(0);
}

bool TLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and Enter are swallowed here. In the name edit they move focus on; in the
        // password edit they click 登陆.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == ui->edtUserName) ui->edtPassword->setFocus();
            else if (watched == ui->edtPassword) ui->btnLogin->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TLogin::keyPressEvent(QKeyEvent* event)
{
    // Esc and Enter do nothing on the dialog itself.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted here rather than passed on, so QDialog's own handling never closes the dialog
        // or presses a default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ShowLogin(int Mode)
{
    auto dialog = std::make_unique<TLogin>();
    dialog->Mode = Mode;
    dialog->FormShow();
    // With a startup script the dialog is never shown. In start-up mode, a script without an
    // operator counts as cancelled; otherwise the script's operator and password are tried once.
    if (const StartupScript* script = StartupScript::Active()) {
        if (Mode == 0 && !script->HasOperator) {
            dialog->reject();
            return false;
        }
        return dialog->LoginWithoutScreen(script->Operator, script->Password);
    }
    // Runs modally; the dialog is accepted only after a matched password.
    return dialog->exec() == QDialog::Accepted;
}
