#pragma once
#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpClient.h"
#include <QDialog>
#include <memory>

namespace Ui {
class Tfrm_OnLineAsk;
}

// The mail settings of "Mail.Ini" in the program folder:
//   [SMTP]
//   Host=smtp.example.com   outgoing server of the sending account
//   Port=25
//   User=...                the sending account
//   Password=...
//   Sender=...              the sending account's mailbox (the account when it is an address)
//   Support=...             the mailbox that receives the questions
struct MailSettings {
    QString Host;
    int Port = 25;
    QString User;
    QString Password;
    QString Sender;
    QString Support;
    bool AllowPlainLogin = false;  // "AllowPlainLogin=1": a server without TLS gets the password in plain text

    static QString FileName() { return QStringLiteral("Mail.Ini"); }
    // Throws SmtpError when the file or its server is missing: nothing can be sent then.
    static MailSettings Load(const QString& appPath);
};

// Sends the user's question with a contact and the program version to the support mailbox.
// The main window creates it once and shows it again on each request; the fields keep their
// text between showings until a message has been sent.
class Tfrm_OnLineAsk : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_OnLineAsk(QWidget* parent = nullptr);
    ~Tfrm_OnLineAsk() override;

    SmtpClient IdSMTP1;
    MailMessage IdMessage1;

    void FormShow();
    Ui::Tfrm_OnLineAsk* Form() const { return ui.get(); }

public slots:
    void Button1Click();
    void Button2Click();

private:
    MailSettings ConnectToServer();  // throws on any failure
    void BuildMessage(const MailSettings& settings);
    std::unique_ptr<Ui::Tfrm_OnLineAsk> ui;
};

// The one instance, owned by the main window; null until first shown.
extern Tfrm_OnLineAsk* frm_OnLineAsk;

// Creates the dialog on the first request with the owner as its parent (which frees it), then
// shows that instance modally.
void ShowOnLineAsk(QWidget* owner);
