#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One e-mail: subject, plain-text body lines, sender and recipients. Encoded as a MIME message
// in UTF-8, so Chinese subjects and bodies arrive intact whatever the mail server.
class MailMessage {
public:
    QString Subject;
    QStringList Body;  // the lines of the text; a line may itself hold line breaks
    QString From;      // the sender's address
    QStringList Recipients;

    void Clear();
    // Replaces the recipients with the addresses of one text ("a@b.c, d@e.f" or "a@b.c; d@e.f").
    void SetRecipients(const QString& addresses);

    // The whole message as sent after DATA: headers, an empty line and the base64 body, with
    // CRLF line ends.
    QByteArray Encoded(const QDateTime& date = QDateTime::currentDateTime()) const;

    // "=?UTF-8?B?...?=" for a header text that is not plain ASCII; ASCII stays as it is.
    static QByteArray EncodedWord(const QString& text);
};
