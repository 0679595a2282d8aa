/*
 * Sends mail over SMTP through one libcurl easy handle that is kept between calls. Connect creates
 * the handle, sets the server, time-out, TLS and login options, and runs a NOOP so the session is
 * opened and cached. Send then reuses that handle: it sets the envelope and an upload callback
 * that reads the encoded message, performs the transfer, and resets those options. Perform turns
 * every libcurl failure into an SmtpError with the detailed reason, and Disconnect frees the
 * handle.
 */
#include "SmtpClient.h"
#include "MailMessage.h"
#include <curl/curl.h>
#include <cstring>
#include <mutex>
#include <QScopeGuard>

namespace {

CURL* Handle(void* handle) { return static_cast<CURL*>(handle); }

void InitCurlOnce()
{
    static std::once_flag once;
    // curl_global_init is not thread-safe, so it runs once per process, on the first client made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The server's answers to commands are not needed.
size_t DiscardOutput(char*, size_t size, size_t count, void*) { return size * count; }

// Feeds the encoded message to libcurl, which adds the SMTP dot-stuffing itself.
struct UploadSource {
    QByteArray data;
    qsizetype position = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* userData)
{
    auto* source = static_cast<UploadSource*>(userData);
    // Copies at most what libcurl's buffer holds; returning 0 once the data is used up ends the
    // upload.
    const qsizetype wanted = qsizetype(size * count);
    const qsizetype n = qMin(wanted, source->data.size() - source->position);
    memcpy(buffer, source->data.constData() + source->position, size_t(n));
    source->position += n;
    return size_t(n);
}

// "<a@b.c>" for the envelope; an address with a line break or an angle bracket is refused.
QByteArray EnvelopeAddress(const QString& address)
{
    const QString plain = address.trimmed();
    // Such characters would let an address add commands or a second address to the envelope.
    if (plain.isEmpty() || plain.contains(u'\r') || plain.contains(u'\n') || plain.contains(u'<') || plain.contains(u'>'))
        throw SmtpError(QStringLiteral("无效的邮件地址“%1”").arg(address));
    return "<" + plain.toUtf8() + ">";
}

}  // namespace

SmtpClient::SmtpClient() { InitCurlOnce(); }

SmtpClient::~SmtpClient() { Disconnect(); }

void SmtpClient::Disconnect()
{
    if (!handle_) return;
    curl_easy_cleanup(Handle(handle_));  // sends QUIT on a live connection and closes it
    handle_ = nullptr;
}

void SmtpClient::SetCommonOptions()
{
    CURL* curl = Handle(handle_);
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(Host.trimmed()).arg(Port).toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // libcurl writes its detailed message here during each perform; the buffer is a member, so it
    // lives as long as the handle.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer_);
    // Time-outs then work without signals, which would otherwise disturb other threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(TimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(TimeoutSeconds));
    // CURLUSESSL_ALL makes the transfer fail when TLS cannot be started, before any login.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(AllowPlainText ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardOutput);
    if (AuthenticationType == AuthType::Login && !Username.isEmpty()) {
        // libcurl copies string options, so the temporary UTF-8 arrays may end after this line.
        curl_easy_setopt(curl, CURLOPT_USERNAME, Username.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, Password.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
}

void SmtpClient::Perform(const QString& what)
{
    // Cleared so that a message left from an earlier call is never reported.
    errorBuffer_[0] = '\0';
    const CURLcode rc = curl_easy_perform(Handle(handle_));
    if (rc == CURLE_OK) return;
    // Without a detailed message, the generic text for the code is used.
    const QString detail = QString::fromUtf8(errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(rc));
    throw SmtpError(QStringLiteral("%1：%2").arg(what, detail));
}

void SmtpClient::Connect()
{
    Disconnect();
    if (Host.trimmed().isEmpty()) throw SmtpError(QStringLiteral("没有设置邮件服务器"));
    handle_ = curl_easy_init();
    if (!handle_) throw SmtpError(QStringLiteral("无法创建邮件连接"));
    try {
        SetCommonOptions();
        // A NOOP makes libcurl connect, greet, start TLS and log in; the connection then stays
        // in the handle's cache for the next transfer.
        curl_easy_setopt(Handle(handle_), CURLOPT_CUSTOMREQUEST, "NOOP");
        Perform(QStringLiteral("连接邮件服务器失败"));
        // The custom request is removed so later transfers on the handle are mail sends.
        curl_easy_setopt(Handle(handle_), CURLOPT_CUSTOMREQUEST, nullptr);
    } catch (...) {
        // A failed connect leaves no handle, so Connected() reports false.
        Disconnect();
        throw;
    }
}

void SmtpClient::Send(const MailMessage& message)
{
    if (!handle_) throw SmtpError(QStringLiteral("没有连接到邮件服务器"));
    if (message.Recipients.isEmpty()) throw SmtpError(QStringLiteral("邮件没有收件人"));
    const QByteArray from = EnvelopeAddress(message.From);
    curl_slist* recipients = nullptr;
    for (const QString& to : message.Recipients) {
        QByteArray address;
        try {
            address = EnvelopeAddress(to);
        } catch (...) {
            // The list built so far is freed before the error goes on.
            curl_slist_free_all(recipients);
            throw;
        }
        recipients = curl_slist_append(recipients, address.constData());
    }
    // source lives until Send returns, past the transfer that reads it.
    UploadSource source{message.Encoded()};
    CURL* curl = Handle(handle_);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // The guard clears the options that point at locals, so the handle keeps no pointer to them
    // once Send returns or throws.
    const auto reset = qScopeGuard([&] {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
        curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
        curl_slist_free_all(recipients);
    });
    Perform(QStringLiteral("发送邮件失败"));
}
