#pragma once
#include <QDate>
#include <QString>

// Values written into SQL text. Every text goes in as a quoted literal, numbers in the C locale.
namespace SqlText {
// The trimmed text between single quotes, inner quotes doubled.
QString QuotedTrimmed(const QString& text);
// The text between single quotes exactly as it stands, inner quotes doubled.
QString QuotedAsIs(const QString& text);
// The pattern of a LIKE that finds the text, as it stands, anywhere in a value:
// '%text%' escape '\' - "%", "_" and "\" in the text match themselves, inner quotes doubled.
QString LikeContaining(const QString& text);
// A number with "." as decimal separator, whatever the user's locale; no exponent.
QString Number(double value);
QString Integer(qint64 value);
// 'yyyy-mm-dd'; an invalid date is the stored "no date", '1900-01-01'.
QString Date(const QDate& date);
QString DateTime(const QDateTime& dateTime);
inline QString NoDate() { return QStringLiteral("'1900-01-01'"); }
inline QString Bool(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
}
