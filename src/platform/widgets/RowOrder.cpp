/*
 * Builds the display order of a grid's rows: which query rows pass the value filters, and how they
 * sort by one column. Filtered tests each row against every filter text, either through GridCell
 * over loaded rows or, in grid mode, over whole columns from the paged store, where text cells
 * compare by their stored UTF-8 bytes. Sort picks a path by the column's kind: numbers, dates and
 * Booleans become one optional double each and go through a stable sort, while text is ranked by
 * TextRanks from fingerprints and collation keys, which a caller may keep between sorts.
 */
#include "RowOrder.h"
#include "GridCell.h"
#include "platform/db/PagedRows.h"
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
        // Milliseconds counted from Julian day 0: e.g. Julian day 2 at 00:00:01 gives 2 ×
        // 86,400,000 + 1000 = 172,801,000.
        return double(date.toJulianDay()) * 86400000.0 + time.msecsSinceStartOfDay();
    }
    if (kind == FieldKind::Boolean) return DbValue::Typed(raw, kind).toBool() ? 1.0 : 0.0;
    // Non-string values convert directly; a string must parse whole after trimming, else it has no
    // key and sorts among the Nulls.
    if (raw.typeId() != QMetaType::QString) return raw.toDouble();
    bool ok = false;
    const double v = raw.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Null (no key) before any value; `less` orders two keys.
template <typename Key, typename Less>
void StableSortByKey(std::vector<int>& rows, const std::vector<std::optional<Key>>& keys, Qt::SortOrder order, Less less)
{
    // Positions are sorted instead of rows, so the comparator reads keys at the same index they
    // were filled at.
    std::vector<size_t> positions(rows.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = i;
    auto ascending = [&](size_t a, size_t b) {
        const auto& ka = keys[a];
        const auto& kb = keys[b];
        // A missing key is less than a present one, and two missing keys compare equal, so Null
        // rows keep their relative order.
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

// Text sorts on its rank among the texts (TextRanks), remembered between sorts where the caller
// keeps them. Descending, equal texts keep their rows' order too.
void SortText(std::vector<int>& rows, const TextRanks::PrintOf& print, const TextRanks::TextOf& text, Qt::SortOrder order,
              TextRanks& ranks)
{
    // Items without a fingerprint get NoText; sorted.order holds only items with text, in
    // ascending rank.
    const TextRanks::Sorted sorted = ranks.Sort(rows.size(), print, text);
    std::vector<int> result;
    result.reserve(rows.size());
    const auto addNulls = [&] {
        for (size_t i = 0; i < rows.size(); ++i)
            if (sorted.ranks[i] == TextRanks::NoText) result.push_back(rows[i]);
    };
    if (order == Qt::AscendingOrder) {
        addNulls();
        for (const size_t item : sorted.order) result.push_back(rows[item]);
    } else {
        // Walks sorted.order from the end one run of equal ranks at a time, emitting each run
        // front to back: ranks A, B1, B2, C come out C, B1, B2, A.
        for (size_t end = sorted.order.size(); end > 0;) {
            size_t begin = end - 1;
            while (begin > 0 && sorted.ranks[sorted.order[begin - 1]] == sorted.ranks[sorted.order[end - 1]]) --begin;
            for (size_t k = begin; k < end; ++k) result.push_back(rows[sorted.order[k]]);
            end = begin;
        }
        addNulls();
    }
    rows.swap(result);
}

// A text column read whole: a text's fingerprint is taken from its stored bytes.
void SortStoredText(std::vector<int>& rows, const RowStore& store, const GridColumn& column, Qt::SortOrder order,
                    TextRanks& ranks)
{
    // Both lambdas take a position into `rows`, as TextRanks numbers its items from zero.
    const auto text = [&](size_t i) { return GridCell::TextOf(store.Value(rows[i], 0), FieldKind::Text, column); };
    const auto print = [&](size_t i) -> std::optional<quint64> {
        // A stored Text cell is fingerprinted from its UTF-8 bytes without building a QString;
        // other stored types go through their displayed text.
        switch (store.TypeOf(rows[i], 0)) {
        case RowStore::Type::Null: return std::nullopt;
        case RowStore::Type::Text: return TextRanks::Fingerprint(store.Utf8(rows[i], 0));
        default: return TextRanks::Fingerprint(text(i));
        }
    };
    SortText(rows, print, text, order, ranks);
}

}  // namespace

namespace {

// Grid mode: the filters over the columns read whole, a text cell compared by its stored bytes.
std::vector<int> FilteredWhole(const Query& query, const std::vector<GridColumn>& columns, const Filters& filters)
{
    // Every record starts as passing; each filter can only clear marks, and failed records are
    // skipped by later filters.
    std::vector<char> passes(size_t(query.RecordCount()), 1);
    for (const auto& [column, text] : filters) {
        const GridColumn& c = columns[size_t(column)];
        // A column without a field has no value, so any non-empty filter text hides every record.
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
            // Text cells of a Text field compare their stored bytes with the filter's UTF-8; every
            // other cell compares its filter text.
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
    // Outside grid mode each row is tested filter by filter and dropped at the first mismatch.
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

void Sort(std::vector<int>& rows, const Query& query, const GridColumn& column, Qt::SortOrder order, TextRanks* ranks)
{
    // A column with no field leaves the rows in their order.
    if (column.field < 0) return;
    if (query.GridMode() && query.Kind(column.field) == FieldKind::Text) {
        // Without ranks from the caller, a local TextRanks serves this one sort and is dropped
        // with it.
        TextRanks once;
        SortStoredText(rows, query.Paged()->WholeColumn(column.field), column, order, ranks ? *ranks : once);
        return;
    }
    // Other kinds in grid mode load the whole column first, so RawValue can be read for every row.
    if (query.GridMode()) query.Paged()->LoadColumn(column.field);
    SortByValues(
        rows, [&](int row) { return query.RawValue(row, column.field); }, query.Kind(column.field), column, order, ranks);
}

void SortByValues(std::vector<int>& rows, const RawValue& raw, FieldKind kind, const GridColumn& column, Qt::SortOrder order,
                  TextRanks* ranks)
{
    // Any kind but Text takes the numeric path; values NumericKey cannot read sort as Null.
    if (kind != FieldKind::Text) {
        SortNumeric(rows, raw, kind, order);
        return;
    }
    const auto text = [&](size_t i) { return GridCell::TextOf(raw(rows[i]), kind, column); };
    const auto print = [&](size_t i) -> std::optional<quint64> {
        const QVariant value = raw(rows[i]);
        // A Null value gets no fingerprint, so SortText places it with the other Nulls.
        if (value.isNull()) return std::nullopt;
        return TextRanks::Fingerprint(GridCell::TextOf(value, kind, column));
    };
    TextRanks once;
    SortText(rows, print, text, order, ranks ? *ranks : once);
}

}  // namespace RowOrder
