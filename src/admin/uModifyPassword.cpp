/*
 * Lets the logged-in operator replace their own password. Refusal checks the three fields against
 * the password held in the session. btnOKClick then confirms the operator's row still exists and
 * stores the hash of the new password. After a successful update it also keeps the session's
 * password in step.
 */
#include "uModifyPassword.h"
#include "ui_uModifyPassword.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "core/uPasswordHash.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/text/PlainText.h"

namespace {
// This is the single comparison rule used by every password check in this dialog.
bool SameIgnoringCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

TModifyPassword::TModifyPassword(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TModifyPassword>())
{
    ui->setupUi(this);
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    GuardedConnect(ui->btnOK, &QPushButton::clicked, this, &TModifyPassword::btnOKClick);
    GuardedConnect(ui->btnClose, &QPushButton::clicked, this, &TModifyPassword::btnCloseClick);
}

TModifyPassword::~TModifyPassword() = default;

void TModifyPassword::FormShow() { ui->RzEdit1->setText(LoginInfo.UserName); }

// Comparisons ignore case once control characters are trimmed. A session password "Abc" accepts
// "abc" typed as the old one, and "New1" matches a confirmation of "NEW1".
QString TModifyPassword::Refusal() const
{
    const QString oldPassword = PlainText::TrimControls(ui->edtOldPassword->text());
    const QString newPassword = PlainText::TrimControls(ui->edtNewPassowrd->text());
    const QString confirmation = PlainText::TrimControls(ui->edtCheckNewPassword->text());
    if (oldPassword.isEmpty()) return QStringLiteral("请输入原密码！");
    if (!SameIgnoringCase(oldPassword, PlainText::TrimControls(LoginInfo.Password))) return QStringLiteral("原密码不正确，请重新输入！");
    if (newPassword.isEmpty()) return QStringLiteral("请输入新密码！");
    if (confirmation.isEmpty()) return QStringLiteral("请输入确认新密码！");
    if (!SameIgnoringCase(newPassword, confirmation)) return QStringLiteral("两次输入的新密码无效，请重新输入！");
    return {};
}

void TModifyPassword::btnOKClick()
{
    const QString refusal = Refusal();
    if (!refusal.isEmpty()) {
        ShowMsg(refusal, 0);
        return;
    }
    // The code is quoted once and used in both statements below.
    const QString code = SqlText::QuotedTrimmed(LoginInfo.UserCode);
    // An operator may have deleted their own account meanwhile: then there is no password to change.
    if (!RecordExists(QStringLiteral("select FCode from InSys where FCode=") + code)) {
        ShowMsg(QStringLiteral("当前操作员已不存在，密码未修改！"), 0);
        return;
    }
    // The new password is read again from the field, with the same trimming Refusal applied.
    const QString newPassword = PlainText::TrimControls(ui->edtNewPassowrd->text());
    // A failed update returns before the session changes, so the old password is still the one the
    // dialog asks for.
    if (!ExecSQL(QStringLiteral("update InSys set FWord=") + SqlText::QuotedTrimmed(PasswordHash::Make(newPassword)) +
                 QStringLiteral(" where FCode=") + code))
        return;
    // The session now knows the new password: the next change asks for it, not the old one.
    LoginInfo.Password = newPassword;
    ShowMsg(QStringLiteral("密码修改成功！"), 0);
    accept();
}

void TModifyPassword::btnCloseClick() { reject(); }

void TModifyPassword::ShowModifyPassword()
{
    auto dialog = std::make_unique<TModifyPassword>();
    dialog->FormShow();
    dialog->exec();
}
