#pragma once
#include <QString>
#include <stdexcept>

class MailMessage;

// A failure to reach, log in to or send through the mail server. what() holds a UTF-8 reason.
class SmtpError : public std::runtime_error {
public:
    explicit SmtpError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// An SMTP client over libcurl. Connect reaches the server, greets it, switches to TLS with
// STARTTLS and logs in; the connection then stays open for Send until Disconnect or the next
// Connect. Every call blocks until the server has answered or the time-out ran out.
class SmtpClient {
public:
    enum class AuthType { None, Login };

    SmtpClient();
    ~SmtpClient();
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    QString Host;
    int Port = 25;
    AuthType AuthenticationType = AuthType::Login;
    QString Username;
    QString Password;
    int TimeoutSeconds = 30;  // for connecting, and again for each command round
    // A server without STARTTLS is refused before the password is sent, unless plain text is
    // allowed: then TLS is used only when the server offers it.
    bool AllowPlainText = false;

    void Connect();     // throws SmtpError; drops an earlier connection first
    void Disconnect();  // says goodbye to the server; nothing when not connected
    bool Connected() const { return handle_ != nullptr; }
    // Sends one message over the open connection: its sender and each recipient go into the
    // envelope. Throws SmtpError when not connected or when the server refuses the message.
    void Send(const MailMessage& message);

private:
    void SetCommonOptions();
    void Perform(const QString& what);  // throws SmtpError with the reason
    void* handle_ = nullptr;            // CURL*
    char errorBuffer_[256] = {};
};
