#include "RowOrder.h"
#include "GridCell.h"
#include <QCollator>
#include <algorithm>
#include <optional>

namespace RowOrder {

namespace {

// Numbers, dates and Booleans sort on one double each; Null and unreadable values have none.
std::optional<double> NumericKey(const QVariant& raw, FieldKind kind)
{
    if (raw.isNull()) return std::nullopt;
    if (kind == FieldKind::DateTime) {
        QDate date;
        QTime time;
        if (!GridCell::DateParts(raw, date, time)) return std::nullopt;
        return double(date.toJulianDay()) * 86400000.0 + time.msecsSinceStartOfDay();
    }
    if (kind == FieldKind::Boolean) return DbValue::Typed(raw, kind).toBool() ? 1.0 : 0.0;
    if (raw.typeId() != QMetaType::QString) return raw.toDouble();
    bool ok = false;
    const double v = raw.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Null (no key) before any value; `less` orders two keys.
template <typename Key, typename Less>
void StableSortByKey(std::vector<int>& rows, const std::vector<std::optional<Key>>& keys, Qt::SortOrder order, Less less)
{
    std::vector<size_t> positions(rows.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = i;
    auto ascending = [&](size_t a, size_t b) {
        const auto& ka = keys[a];
        const auto& kb = keys[b];
        if (!ka || !kb) return !ka && kb.has_value();
        return less(*ka, *kb);
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(positions.begin(), positions.end(), ascending);
    else
        std::stable_sort(positions.begin(), positions.end(), [&](size_t a, size_t b) { return ascending(b, a); });
    std::vector<int> sorted(rows.size());
    for (size_t i = 0; i < positions.size(); ++i) sorted[i] = rows[positions[i]];
    rows.swap(sorted);
}

void SortNumeric(std::vector<int>& rows, const Query& query, int field, Qt::SortOrder order)
{
    const FieldKind kind = query.Kind(field);
    std::vector<std::optional<double>> keys;
    keys.reserve(rows.size());
    for (const int row : rows) keys.push_back(NumericKey(query.RawValue(row, field), kind));
    StableSortByKey(rows, keys, order, std::less<double>());
}

void SortText(std::vector<int>& rows, const Query& query, const GridColumn& column, Qt::SortOrder order)
{
    // Chinese collation whatever the environment's locale: Han characters by pinyin, Latin letters
    // without regard to case, as the register's users expect.
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::optional<QCollatorSortKey>> keys;
    keys.reserve(rows.size());
    for (const int row : rows) {
        if (query.IsNull(row, column.field))
            keys.emplace_back(std::nullopt);
        else
            keys.emplace_back(collator.sortKey(GridCell::Text(query, column, row)));
    }
    StableSortByKey(rows, keys, order, [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
}

}  // namespace

std::vector<int> Filtered(const Query& query, const std::vector<GridColumn>& columns, const Filters& filters)
{
    std::vector<int> rows;
    rows.reserve(size_t(query.RecordCount()));
    for (int row = 0; row < query.RecordCount(); ++row) {
        bool passes = true;
        for (const auto& [column, text] : filters) {
            if (GridCell::FilterText(query, columns[size_t(column)], row) != text) {
                passes = false;
                break;
            }
        }
        if (passes) rows.push_back(row);
    }
    return rows;
}

void Sort(std::vector<int>& rows, const Query& query, const GridColumn& column, Qt::SortOrder order)
{
    if (column.field < 0) return;
    if (query.Kind(column.field) == FieldKind::Text)
        SortText(rows, query, column, order);
    else
        SortNumeric(rows, query, column.field, order);
}

}  // namespace RowOrder
