#include "RowOrder.h"
#include "GridCell.h"
#include "platform/db/PagedRows.h"
#include <QCollator>
#include <algorithm>
#include <optional>
#include <thread>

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

void SortNumeric(std::vector<int>& rows, const RawValue& raw, FieldKind kind, Qt::SortOrder order)
{
    std::vector<std::optional<double>> keys;
    keys.reserve(rows.size());
    for (const int row : rows) keys.push_back(NumericKey(raw(row), kind));
    StableSortByKey(rows, keys, order, std::less<double>());
}

// Sort keys cost most of a sort of many texts: they are made on a few threads, each with a collator
// of its own. `raw` must be safe to call from several threads (loaded values only).
void SortText(std::vector<int>& rows, const RawValue& raw, FieldKind kind, const GridColumn& column, Qt::SortOrder order)
{
    std::vector<std::optional<QCollatorSortKey>> keys(rows.size());
    const auto makeKeys = [&](size_t from, size_t to) {
        // Chinese collation whatever the environment's locale: Han characters by pinyin, Latin
        // letters without regard to case, as the register's users expect.
        QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        for (size_t i = from; i < to; ++i) {
            const QVariant value = raw(rows[i]);
            if (!value.isNull()) keys[i].emplace(collator.sortKey(GridCell::TextOf(value, kind, column)));
        }
    };
    constexpr size_t RowsPerThread = 50000;
    const size_t threads = std::min<size_t>({4, std::max(1u, std::thread::hardware_concurrency()),
                                             rows.size() / RowsPerThread + 1});
    std::vector<std::thread> workers;
    const size_t share = (rows.size() + threads - 1) / threads;
    for (size_t t = 1; t < threads; ++t)
        workers.emplace_back(makeKeys, std::min(rows.size(), t * share), std::min(rows.size(), (t + 1) * share));
    makeKeys(0, std::min(rows.size(), share));
    for (std::thread& worker : workers) worker.join();
    StableSortByKey(rows, keys, order, [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
}

}  // namespace

namespace {

// Grid mode: the filters over the columns read whole, a text cell compared by its stored bytes.
std::vector<int> FilteredWhole(const Query& query, const std::vector<GridColumn>& columns, const Filters& filters)
{
    std::vector<char> passes(size_t(query.RecordCount()), 1);
    for (const auto& [column, text] : filters) {
        const GridColumn& c = columns[size_t(column)];
        if (c.field < 0) {
            if (!text.isEmpty()) passes.assign(passes.size(), 0);
            continue;
        }
        const RowStore& store = query.Paged()->WholeColumn(c.field);
        const FieldKind kind = query.Kind(c.field);
        const QByteArray utf8 = text.toUtf8();
        const std::string_view wanted(utf8.constData(), size_t(utf8.size()));
        for (size_t record = 0; record < passes.size(); ++record) {
            if (!passes[record]) continue;
            if (kind == FieldKind::Text && store.TypeOf(int(record), 0) == RowStore::Type::Text)
                passes[record] = store.Utf8(int(record), 0) == wanted;
            else
                passes[record] = GridCell::FilterTextOf(store.Value(int(record), 0), kind, c) == text;
        }
    }
    std::vector<int> rows;
    for (size_t record = 0; record < passes.size(); ++record)
        if (passes[record]) rows.push_back(int(record));
    return rows;
}

}  // namespace

std::vector<int> Filtered(const Query& query, const std::vector<GridColumn>& columns, const Filters& filters)
{
    if (query.GridMode()) return FilteredWhole(query, columns, filters);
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
    if (query.GridMode()) query.Paged()->LoadColumn(column.field);
    SortByValues(rows, [&](int row) { return query.RawValue(row, column.field); }, query.Kind(column.field), column, order);
}

void SortByValues(std::vector<int>& rows, const RawValue& raw, FieldKind kind, const GridColumn& column, Qt::SortOrder order)
{
    if (kind == FieldKind::Text)
        SortText(rows, raw, kind, column, order);
    else
        SortNumeric(rows, raw, kind, order);
}

}  // namespace RowOrder
