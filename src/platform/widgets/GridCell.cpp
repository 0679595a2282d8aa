/*
 * Turns one raw query value into three things: the text a grid cell shows, the text a value filter
 * compares, and the typed value an export writes. Each follows the column's number or date format
 * and its no-date flag. The query-based entry points return empty or null for a column with no
 * bound field. Otherwise they read the raw value and the field kind and pass them to the matching
 * ...Of function. Dates go through DateParts, which reads ISO text itself before falling back to
 * the database conversion.
 */
#include "GridCell.h"
#include "platform/ui/Formats.h"

namespace GridCell {

bool IsNumeric(FieldKind kind) { return kind == FieldKind::Integer || kind == FieldKind::Float; }

namespace {

// Reads count decimal digits starting at from; the first non-digit gives -1, which for a month,
// day, hour or minute leaves the built QDate or QTime invalid. IsoParts checks the length before
// each call, so no index passes the string's end.
int Digits(const QString& s, qsizetype from, qsizetype count)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (!s[i].isDigit()) return -1;
        v = v * 10 + s[i].digitValue();
    }
    return v;
}

// "yyyy-mm-dd", optionally followed by " hh:mm" or " hh:mm:ss" (or "T" for the blank).
bool IsoParts(const QString& s, QDate& date, QTime& time)
{
    // The length and dash positions are checked before any digit is read; a text of exactly ten
    // characters is a date at midnight.
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-') return false;
    date = QDate(Digits(s, 0, 4), Digits(s, 5, 2), Digits(s, 8, 2));
    time = QTime(0, 0);
    if (s.size() == 10) return date.isValid();
    if (s.size() < 16 || (s[10] != u' ' && s[10] != u'T') || s[13] != u':') return false;
    // Seconds count only with at least nineteen characters and a colon at position 16, so
    // "yyyy-mm-dd 08:30" gives 08:30:00.
    time = QTime(Digits(s, 11, 2), Digits(s, 14, 2), s.size() >= 19 && s[16] == u':' ? Digits(s, 17, 2) : 0);
    return date.isValid() && time.isValid();
}

bool NumberOf(const QVariant& raw, double& number)
{
    // Non-text values convert without a check and always count as numbers; only text is parsed,
    // after trimming, and that can fail.
    if (raw.typeId() != QMetaType::QString) {
        number = raw.toDouble();
        return true;
    }
    bool ok = false;
    number = raw.toString().trimmed().toDouble(&ok);
    return ok;
}

const QDate NoDate(1900, 1, 1);

QString DateText(const QVariant& raw, const GridColumn& column)
{
    QDate date;
    QTime time;
    if (!DbValue::DateParts(raw, date, time)) return raw.toString();
    // With noDateEmpty the 1900-01-01 value shows as empty, whatever its time part.
    if (column.noDateEmpty && date == NoDate) return {};
    // Only the parts are formatted: in UTC the value costs no time-zone look-up per cell.
    if (!column.displayFormat.isEmpty()) return Formats::DateTime(QDateTime(date, time, Qt::UTC), column.displayFormat);
    return DbValue::Text(raw, FieldKind::DateTime);
}

}  // namespace

bool DateParts(const QVariant& raw, QDate& date, QTime& time)
{
    if (raw.isNull()) return false;
    if (raw.typeId() == QMetaType::QString && IsoParts(raw.toString(), date, time)) return true;
    const QDateTime dt = DbValue::ToDateTime(raw);
    date = dt.date();
    time = dt.time();
    return dt.isValid();
}

QString Text(const Query& query, const GridColumn& column, int record)
{
    if (column.field < 0) return {};
    return TextOf(query.RawValue(record, column.field), query.Kind(column.field), column);
}

QString TextOf(const QVariant& raw, FieldKind kind, const GridColumn& column)
{
    if (raw.isNull()) return {};
    switch (kind) {
    case FieldKind::Boolean: return {};
    case FieldKind::DateTime: return DateText(raw, column);
    case FieldKind::Integer:
    case FieldKind::Float: {
        double number = 0;
        // Without a number format, or for text that does not parse as a number, the value falls
        // back to DbValue::Text.
        if (!column.numberFormat.IsEmpty() && NumberOf(raw, number)) return column.numberFormat.Format(number);
        return DbValue::Text(raw, kind);
    }
    case FieldKind::Text: break;
    }
    return DbValue::Text(raw, kind);
}

QString FilterText(const Query& query, const GridColumn& column, int record)
{
    if (column.field < 0) return {};
    return FilterTextOf(query.RawValue(record, column.field), query.Kind(column.field), column);
}

QString FilterTextOf(const QVariant& raw, FieldKind kind, const GridColumn& column)
{
    if (kind == FieldKind::Boolean) {
        // A Null Boolean stays empty rather than "否", so a filter keeps unset apart from false.
        if (raw.isNull()) return {};
        return DbValue::Typed(raw, FieldKind::Boolean).toBool() ? QStringLiteral("是") : QStringLiteral("否");
    }
    return TextOf(raw, kind, column);
}

QVariant ExportValue(const Query& query, const GridColumn& column, int record)
{
    if (column.field < 0) return {};
    const QVariant raw = query.RawValue(record, column.field);
    if (raw.isNull()) return {};
    const FieldKind kind = query.Kind(column.field);
    double number = 0;
    // A text column marked exportAsNumber exports as a double only when its text parses; otherwise
    // it falls through to the text export below.
    if ((IsNumeric(kind) || column.exportAsNumber) && NumberOf(raw, number)) return number;
    if (kind == FieldKind::DateTime) {
        QDate date;
        QTime time;
        if (!DateParts(raw, date, time)) return raw.toString();
        if (column.noDateEmpty && date == NoDate) return {};
        // A value at exactly midnight exports as a plain QDate, so date-only fields carry no zero
        // time.
        return time == QTime(0, 0) ? QVariant(date) : QVariant(QDateTime(date, time));
    }
    if (kind == FieldKind::Boolean) return DbValue::Typed(raw, kind);
    return DbValue::Text(raw, kind);
}

}  // namespace GridCell
