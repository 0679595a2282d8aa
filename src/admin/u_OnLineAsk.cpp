/*
 * Sends a support question by mail. Button1Click first requires a contact and a question.
 * ConnectToServer then reads Mail.Ini through MailSettings::Load and connects IdSMTP1,
 * BuildMessage fills IdMessage1 from the fields, and Send delivers it. Each failure ends in a
 * plain message box and leaves the typed text in place; only a successful send clears the fields
 * and closes the dialog. ShowOnLineAsk keeps a single instance in frm_OnLineAsk, which that
 * instance's destructor resets.
 */
#include "u_OnLineAsk.h"
#include "ui_u_OnLineAsk.h"
#include "core/uDM.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompts.h"
#include "platform/text/PlainText.h"
#include <QApplication>
#include <QFileInfo>

// Set by ShowOnLineAsk on first use and reset to null by that instance's destructor, so a freed
// dialog is created anew on the next request.
Tfrm_OnLineAsk* frm_OnLineAsk = nullptr;

namespace {

const QString Section = QStringLiteral("SMTP");

// The plain message box of this dialog: the application's title and one OK button.
void ShowMessage(const QString& text)
{
    // The display name when one is set, otherwise the application name.
    const QString title = QApplication::applicationDisplayName().isEmpty() ? QApplication::applicationName()
                                                                           : QApplication::applicationDisplayName();
    CurrentPrompts().Message(title, text, Prompts::Information, Prompts::Ok);
}

}  // namespace

MailSettings MailSettings::Load(const QString& appPath)
{
    const QString path = appPath + FileName();
    if (!QFileInfo(path).isFile()) throw SmtpError(QStringLiteral("找不到邮件设置文件“%1”").arg(path));
    const IniFile ini(path);
    MailSettings settings;
    settings.Host = PlainText::TrimControls(ini.ReadString(Section, QStringLiteral("Host"), QString()));
    settings.Port = ini.ReadInteger(Section, QStringLiteral("Port"), 25);
    settings.User = PlainText::TrimControls(ini.ReadString(Section, QStringLiteral("User"), QString()));
    // The password alone is read untrimmed, so its characters reach the server exactly as written
    // in the file.
    settings.Password = ini.ReadString(Section, QStringLiteral("Password"), QString());
    // Defaults to the already trimmed User, so a file without Sender sends from the login account.
    settings.Sender = PlainText::TrimControls(ini.ReadString(Section, QStringLiteral("Sender"), settings.User));
    settings.Support = PlainText::TrimControls(ini.ReadString(Section, QStringLiteral("Support"), QString()));
    // Only the exact value 1 allows a plain login; any other number, or a missing key, leaves it
    // off.
    settings.AllowPlainLogin = ini.ReadInteger(Section, QStringLiteral("AllowPlainLogin"), 0) == 1;
    // A file whose Host is empty, or holds only control characters, is refused with its path
    // named.
    if (settings.Host.isEmpty()) throw SmtpError(QStringLiteral("“%1”中没有邮件服务器").arg(path));
    return settings;
}

Tfrm_OnLineAsk::Tfrm_OnLineAsk(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tfrm_OnLineAsk>())
{
    ui->setupUi(this);
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    GuardedConnect(ui->Button1, &QPushButton::clicked, this, &Tfrm_OnLineAsk::Button1Click);
    GuardedConnect(ui->Button2, &QPushButton::clicked, this, &Tfrm_OnLineAsk::Button2Click);
}

Tfrm_OnLineAsk::~Tfrm_OnLineAsk()
{
    if (frm_OnLineAsk == this) frm_OnLineAsk = nullptr;
}

void Tfrm_OnLineAsk::FormShow() { ui->Edit1->setText(QStringLiteral("沐衡固定资产管理软件V5.0版本")); }

MailSettings Tfrm_OnLineAsk::ConnectToServer()
{
    IdSMTP1.Disconnect();  // a connection left from the last send is dropped
    const MailSettings settings = MailSettings::Load(DM->AppPath);
    IdSMTP1.AuthenticationType = SmtpClient::AuthType::Login;
    IdSMTP1.Username = settings.User;
    IdSMTP1.Password = settings.Password;
    IdSMTP1.Host = settings.Host;
    IdSMTP1.Port = settings.Port;
    IdSMTP1.AllowPlainText = settings.AllowPlainLogin;
    IdSMTP1.Connect();
    return settings;
}

void Tfrm_OnLineAsk::BuildMessage(const MailSettings& settings)
{
    // Cleared first because the same IdMessage1 serves every send of this instance, and lines from
    // an earlier attempt would otherwise remain.
    IdMessage1.Body.clear();
    IdMessage1.Subject = QStringLiteral("软件咨询");
    IdMessage1.Body << QStringLiteral("软件版本：") + PlainText::TrimControls(ui->Edit1->text())
                    << QStringLiteral("咨询来源：") + PlainText::TrimControls(ui->Edit2->text()) << QString()
                    << ui->Memo1->toPlainText();  // as typed, with its own line breaks
    IdMessage1.From = settings.Sender;
    IdMessage1.SetRecipients(settings.Support);
}

void Tfrm_OnLineAsk::Button1Click()
{
    if (PlainText::TrimControls(ui->Edit2->text()).isEmpty()) {
        ShowMessage(QStringLiteral("请填写您的联系方式"));
        return;
    }
    if (PlainText::TrimControls(ui->Memo1->toPlainText()).isEmpty()) {
        ShowMessage(QStringLiteral("请填写要咨询的内容"));
        return;
    }
    MailSettings settings;
    try {
        // The settings are loaded inside the connect attempt, so a missing file or missing server
        // is shown as a connection failure, with the real reason only in the warning log.
        settings = ConnectToServer();
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
        ShowMessage(QStringLiteral("连接失败,请检查网络再重试!"));
        return;
    }
    BuildMessage(settings);
    try {
        IdSMTP1.Send(IdMessage1);
    } catch (const std::exception& e) {
        // The question stays in the dialog, so that it can be sent again instead of typed again.
        qWarning("%s", e.what());
        ShowMessage(QStringLiteral("发送失败!"));
        return;
    }
    ShowMessage(QStringLiteral("发送成功，我们会在24小时内给予回复 "));
    // Only a successful send clears the contact and the question; the version field keeps what
    // FormShow set.
    ui->Edit2->clear();
    ui->Memo1->clear();
    accept();
}

void Tfrm_OnLineAsk::Button2Click() { reject(); }

void ShowOnLineAsk(QWidget* owner)
{
    // Created once, with the first owner as parent; later calls reuse it whatever owner they pass.
    if (!frm_OnLineAsk) frm_OnLineAsk = new Tfrm_OnLineAsk(owner);
    // The version text is set again on each showing, while the other fields keep what was typed.
    frm_OnLineAsk->FormShow();
    frm_OnLineAsk->exec();
}
