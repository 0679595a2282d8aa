/*
 * Computes COUNT, SUM, AVG, MIN and MAX over a row range of a Query by reading raw values row by
 * row and skipping nulls. MIN and MAX compare by the column's kind and return the winner typed to
 * that kind; the others add up doubles.
 */
#include "Aggregate.h"
#include "platform/db/Query.h"
#include <QDateTime>

namespace {

bool IsNumeric(FieldKind kind) { return kind == FieldKind::Integer || kind == FieldKind::Float || kind == FieldKind::Boolean; }

// a < b for two non-null values of one column.
bool Less(const Query& data, int column, const QVariant& a, const QVariant& b)
{
    const FieldKind kind = data.Kind(column);
    if (IsNumeric(kind)) return a.toDouble() < b.toDouble();
    if (kind == FieldKind::DateTime) return DbValue::ToDateTime(a) < DbValue::ToDateTime(b);
    // Any kind that is neither numeric nor a date-time, text included, compares as a
    // case-insensitive string.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
}

QVariant Extreme(const Query& data, int column, int first, int last, bool wantMax)
{
    QVariant best;
    for (int row = first; row < last; ++row) {
        QVariant v = data.RawValue(row, column);
        if (v.isNull()) continue;
        // The first non-null value seeds best, and a later one replaces it only when strictly
        // better, so ties keep the earliest row.
        if (best.isNull() || (wantMax ? Less(data, column, best, v) : Less(data, column, v, best))) best = std::move(v);
    }
    return DbValue::Typed(best, data.Kind(column));
}

}  // namespace

namespace Aggregate {

QVariant Compute(AggregateKind kind, const Query& data, int column, int first, int last)
{
    // A reversed range gives 0 and not a negative count: first 5, last 3 counts 0 rows.
    if (kind == AggregateKind::Count && column < 0) return QVariant(qint64(std::max(0, last - first)));
    // Without a column, SUM gives 0.0 and every other aggregate gives Null.
    if (column < 0) return kind == AggregateKind::Sum ? QVariant(0.0) : QVariant();
    if (kind == AggregateKind::Min || kind == AggregateKind::Max)
        return Extreme(data, column, first, last, kind == AggregateKind::Max);
    double sum = 0;
    qint64 count = 0;
    for (int row = first; row < last; ++row) {
        const QVariant v = data.RawValue(row, column);
        if (v.isNull()) continue;
        sum += v.toDouble();
        ++count;
    }
    switch (kind) {
    case AggregateKind::Count: return QVariant(count);
    // Values 2, null, 4 give sum 6 and count 2, so the average is 3; no non-null values give Null
    // instead of dividing by zero.
    case AggregateKind::Avg: return count ? QVariant(sum / double(count)) : QVariant();
    default: return QVariant(sum);
    }
}

}  // namespace Aggregate
