/*
 * Builds the text of a MIME mail from a MailMessage's fields. Header values are flattened to one
 * line, and a subject that is not plain ASCII becomes one UTF-8 encoded word. The body lines are
 * joined, their line breaks are made CRLF, and the result is sent as base64, so any character
 * survives the transport.
 */
#include "MailMessage.h"
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

namespace {

bool IsPlainAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

// A header value on one line: line breaks would let a value add headers of its own.
QByteArray OneLine(const QString& value)
{
    QString line = value;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line.trimmed().toUtf8();
}

// RFC 5322 date, always in English whatever the user's locale.
QByteArray MailDate(const QDateTime& date)
{
    // The offset is in minutes: UTC+08:00 gives 480, written +0800, and UTC-03:30 gives -210,
    // written -0330.
    const int offset = date.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? u'-' : u'+')
                             .arg(qAbs(offset) / 60, 2, 10, QChar(u'0'))
                             .arg(qAbs(offset) % 60, 2, 10, QChar(u'0'));
    return (QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zone).toLatin1();
}

QByteArray DomainOf(const QString& address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    const QString domain = at < 0 ? QString() : address.mid(at + 1).trimmed();
    // An address without "@", or with nothing after it, gives localhost for the Message-ID.
    return domain.isEmpty() ? QByteArrayLiteral("localhost") : domain.toUtf8();
}

// Base64 cut into lines of 76 characters.
QByteArray Base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76) lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

}  // namespace

void MailMessage::Clear()
{
    Subject.clear();
    Body.clear();
    From.clear();
    Recipients.clear();
}

void MailMessage::SetRecipients(const QString& addresses)
{
    Recipients.clear();
    for (const QString& part : addresses.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty()) Recipients << part.trimmed();
}

QByteArray MailMessage::EncodedWord(const QString& text)
{
    if (IsPlainAscii(text)) return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray MailMessage::Encoded(const QDateTime& date) const
{
    // Every kind of line break in the text becomes CRLF, as SMTP requires.
    QString text = Body.join(QStringLiteral("\n"));
    // "\r\n" is replaced first, so a CRLF becomes one "\n" rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));

    // A new id is made on each call, so encoding the same message twice gives two ids.
    const QString messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QByteArray out;
    out += "Date: " + MailDate(date) + "\r\n";
    out += "From: " + OneLine(From) + "\r\n";
    out += "To: " + OneLine(Recipients.join(QStringLiteral(", "))) + "\r\n";
    // The subject is flattened to one line before it is encoded, so the encoded word holds no line
    // break.
    out += "Subject: " + EncodedWord(QString::fromUtf8(OneLine(Subject))) + "\r\n";
    out += "Message-ID: <" + messageId.toLatin1() + "@" + DomainOf(From) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    out += Base64Lines(text.toUtf8());
    return out;
}
