/*
 * Chooses from the format string whether NumberFormat formats numbers or a Delphi pattern formats
 * dates. Text applies that choice to a value and falls back to PlainText when it does not fit.
 * Null values, and dates on or before 1900-01-01, print empty on both paths.
 */
#include "ValueFormat.h"
#include "platform/ui/Formats.h"
#include <QDateTime>

namespace {

// Any "0" or "#" makes it a number format: "0.00%" is one, "yyyy-mm-dd" is not.
bool IsNumberPattern(const QString& format) { return format.contains(u'0') || format.contains(u'#'); }

QDateTime ToDateTime(const QVariant& value)
{
    // A QDate becomes midnight of that day, so dates and date-times share one path.
    return value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
}

}  // namespace

ValueFormat::ValueFormat(const QString& format)
{
    if (format.isEmpty()) return;
    if (IsNumberPattern(format)) number_ = NumberFormat(format);
    else datePattern_ = format;
}

bool ValueFormat::IsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool ValueFormat::IsDate(const QVariant& value)
{
    return value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
}

// The stored "no date" (1900-01-01 or earlier) prints as an empty cell.
static bool IsNoDate(const QVariant& value)
{
    // 1900-01-01 itself also counts as no date.
    return ValueFormat::IsDate(value) && ToDateTime(value).date() <= QDate(1900, 1, 1);
}

QString ValueFormat::PlainText(const QVariant& value)
{
    if (value.isNull() || IsNoDate(value)) return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    if (IsDate(value)) {
        const QDateTime dt = ToDateTime(value);
        // A time of exactly midnight prints the date only.
        return Formats::DateTime(dt, dt.time() == QTime(0, 0) ? QStringLiteral("yyyy-mm-dd") : QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    }
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QString ValueFormat::Text(const QVariant& value) const
{
    if (value.isNull() || IsNoDate(value)) return {};
    // The number format applies only to numeric types, so a number held as a string prints plain;
    // likewise the date pattern applies only to dates.
    if (!number_.IsEmpty() && IsNumber(value)) return number_.Format(value.toDouble());
    if (!datePattern_.isEmpty() && IsDate(value)) return Formats::DateTime(ToDateTime(value), datePattern_);
    return PlainText(value);
}
