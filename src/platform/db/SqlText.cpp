/*
 * Builds SQL literals by hand. Texts are quoted with their inner single quotes doubled, and LIKE
 * patterns escape their wildcards with a backslash. Numbers are written in fixed notation, and
 * dates as quoted ISO text.
 */
#include "SqlText.h"
#include "platform/text/PlainText.h"
#include <QDateTime>

namespace SqlText {

QString QuotedTrimmed(const QString& text)
{
    // Only blanks and control characters are cut: a full-width space is part of the text.
    QString t = PlainText::TrimControls(text);
    // O'Brien becomes 'O''Brien'.
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QString QuotedAsIs(const QString& text)
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QString LikeContaining(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        // For example, 50%_off becomes '%50\%\_off%' escape '\'.
        if (c == u'%' || c == u'_' || c == u'\\') escaped += u'\\';
        escaped += c;
    }
    return QuotedAsIs(u'%' + escaped + u'%') + QStringLiteral(" escape '\\'");
}

QString Number(double value)
{
    // Ten decimals in fixed notation, never an exponent: 2.5 gives 2.5000000000, trimmed to 2.5;
    // 3.0 ends as 3.
    QString s = QString::number(value, 'f', 10);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // A tiny negative such as -1e-12 prints -0.0000000000 and trims to -0, written as 0.
    if (s == QStringLiteral("-0")) s = QStringLiteral("0");
    return s;
}

QString Integer(qint64 value) { return QString::number(value); }

QString Date(const QDate& date)
{
    if (!date.isValid()) return NoDate();
    return u'\'' + date.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

QString DateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid()) return NoDate();
    return u'\'' + dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\'';
}

}  // namespace SqlText
