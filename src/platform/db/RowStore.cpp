/*
 * Keeps a loaded result column by column, each cell a type tag and a 64-bit value. ReadRow takes
 * cells from a stepped SQLite statement, while AppendRow and SetRow take QVariants through CellOf.
 * Both send texts to TextCell, which appends them length-prefixed to the column's buffer and
 * reuses the offset of a repeated text while interning lasts. In date columns, canonical ISO texts
 * become seconds, and Value and DateParts turn them back. Reset must come first, since it sizes
 * the columns every other method indexes.
 */
#include "RowStore.h"
#include "Statement.h"
#include <QDate>
#include <bit>
#include <cstring>
#include <sqlite3.h>

namespace {

// Distinct texts a column remembers before it checks whether remembering pays: a column where
// most texts are new (codes, names, GUIDs) stops looking them up.
constexpr size_t InternTrial = 1024;
constexpr std::int64_t SecondsPerDay = 86400;

// Returns -1 as soon as a character is no digit, so "1a" gives -1 and "12" gives 12; callers check
// the bounds beforehand.
int Digits(std::string_view s, size_t from, size_t count)
{
    int v = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss" as seconds from the start of Julian day 0; any other
// text (another form, an impossible date) is not a canonical date and stays text.
bool CanonicalDate(std::string_view s, std::int64_t& seconds, bool& withTime)
{
    // Checking the size first guarantees that indexes 4 and 7, and later 10 to 18, exist.
    if ((s.size() != 10 && s.size() != 19) || s[4] != '-' || s[7] != '-') return false;
    const int year = Digits(s, 0, 4), month = Digits(s, 5, 2), day = Digits(s, 8, 2);
    // Rejects year 0 and a non-digit year (-1); a month or day of -1 fails QDate's validity check
    // below.
    if (year < 1) return false;
    // QDate refuses impossible dates such as month 13 or day 31 of a 30-day month, which then stay
    // text.
    const QDate date(year, month, day);
    if (!date.isValid()) return false;
    int h = 0, m = 0, sec = 0;
    withTime = s.size() == 19;
    if (withTime) {
        if (s[10] != ' ' || s[13] != ':' || s[16] != ':') return false;
        h = Digits(s, 11, 2), m = Digits(s, 14, 2), sec = Digits(s, 17, 2);
        if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
    }
    // For Julian day N at 13:05:09 this gives N*86400 + 46800 + 300 + 9 = N*86400 + 47109;
    // toJulianDay is 64-bit, so the product does not overflow.
    seconds = date.toJulianDay() * SecondsPerDay + h * 3600 + m * 60 + sec;
    return true;
}

void SplitSeconds(std::int64_t seconds, QDate& date, QTime& time)
{
    // The inverse of CanonicalDate's sum; the seconds are never negative because the year is at
    // least 1.
    date = QDate::fromJulianDay(seconds / SecondsPerDay);
    time = QTime(0, 0).addSecs(int(seconds % SecondsPerDay));
}

QString DateText(std::int64_t seconds, bool withTime)
{
    QDate date;
    QTime time;
    SplitSeconds(seconds, date, time);
    return QString::fromLatin1(Statement::IsoText(date, time, withTime));
}

}  // namespace

void RowStore::Reset(const std::vector<bool>& dateColumns, bool intern)
{
    // Clearing before resizing gives every column empty vectors and a fresh map, not just the new
    // flags.
    columns_.clear();
    columns_.resize(dateColumns.size());
    for (size_t c = 0; c < dateColumns.size(); ++c) {
        columns_[c].dates = dateColumns[c];
        columns_[c].interning = intern;
    }
    rows_ = 0;
    intern_ = intern;
}

void RowStore::ClearRows()
{
    for (Column& c : columns_) {
        c.types.clear();
        c.values.clear();
        c.texts.clear();
        if (!c.seen.empty()) c.seen.clear();
        // Restores interning that a column gave up on, so each new batch of rows gets its own
        // trial.
        c.interning = intern_;
    }
    rows_ = 0;
}

std::string_view RowStore::TextAt(const Column& column, std::uint64_t offset)
{
    std::uint32_t length = 0;
    // memcpy because the offset need not be aligned for a 32-bit read.
    std::memcpy(&length, column.texts.data() + offset, sizeof length);
    return {column.texts.data() + offset + sizeof length, length};
}

RowStore::Cell RowStore::TextCell(Column& column, std::string_view utf8)
{
    if (column.interning) {
        // TextHash and std::equal_to<> make this a transparent look-up by string_view, with no
        // std::string built per probe.
        const auto found = column.seen.find(utf8);
        if (found != column.seen.end()) return {Type::Text, found->second};
    }
    const std::uint64_t offset = column.texts.size();
    const auto length = std::uint32_t(utf8.size());
    column.texts.append(reinterpret_cast<const char*>(&length), sizeof length);
    column.texts.append(utf8);
    if (column.interning) {
        column.seen.emplace(utf8, offset);
        // types.size() counts the rows before this cell. With 1025 distinct texts over 1800 rows,
        // 2050 > 1800 ends interning; over 3000 rows it goes on. Swapping with an empty map frees
        // its buckets, which clear() would keep.
        if (column.seen.size() > InternTrial && column.seen.size() * 2 > column.types.size()) {
            column.interning = false;
            decltype(column.seen)().swap(column.seen);
        }
    }
    return {Type::Text, offset};
}

// Each cell is fetched once and read through its value: the column readers would each look the
// cell up again. The connection is used from one thread only, as the value's readers require.
void RowStore::ReadRow(sqlite3_stmt* statement, int first)
{
    for (size_t c = 0; c < columns_.size(); ++c) {
        Column& column = columns_[c];
        // `first` skips leading columns of the statement that are not stored.
        sqlite3_value* value = sqlite3_column_value(statement, first + int(c));
        Cell cell{Type::Null, 0};
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: cell = {Type::Integer, std::uint64_t(sqlite3_value_int64(value))}; break;
        case SQLITE_FLOAT: cell = {Type::Float, std::bit_cast<std::uint64_t>(sqlite3_value_double(value))}; break;
        case SQLITE_NULL: break;
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            // The default case takes text and blob values alike as bytes; a null pointer becomes
            // an empty view.
            const std::string_view utf8(text ? text : "", size_t(sqlite3_value_bytes(value)));
            std::int64_t seconds = 0;
            bool withTime = false;
            if (column.dates && CanonicalDate(utf8, seconds, withTime))
                cell = {withTime ? Type::DateTime : Type::Date, std::uint64_t(seconds)};
            else
                cell = TextCell(column, utf8);
        }
        }
        column.types.push_back(cell.type);
        column.values.push_back(cell.value);
    }
    ++rows_;
}

void RowStore::AppendRows(const RowStore& other)
{
    for (size_t c = 0; c < columns_.size(); ++c) {
        Column& into = columns_[c];
        const Column& from = other.columns_[c];
        // The other store's texts land after this buffer's bytes, so their offsets shift by its
        // size: a text at offset 8 in `from` becomes 48 if `into` already held 40 bytes.
        const std::uint64_t base = into.texts.size();
        into.texts += from.texts;
        into.types.insert(into.types.end(), from.types.begin(), from.types.end());
        into.values.reserve(into.values.size() + from.values.size());
        for (size_t r = 0; r < from.values.size(); ++r)
            into.values.push_back(from.types[r] == Type::Text ? from.values[r] + base : from.values[r]);
        // The map does not know the appended texts, so it is dropped instead of being rebuilt.
        into.interning = false;
        decltype(into.seen)().swap(into.seen);
    }
    rows_ += other.rows_;
}

RowStore::Cell RowStore::CellOf(Column& column, const QVariant& value)
{
    if (value.isNull()) return {Type::Null, 0};
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // A Bool is stored as the Integer 0 or 1.
    case QMetaType::ULongLong: return {Type::Integer, std::uint64_t(value.toLongLong())};
    case QMetaType::Double:
    case QMetaType::Float: return {Type::Float, std::bit_cast<std::uint64_t>(value.toDouble())};
    default: {
        // Every other type, QString among them, is stored as the UTF-8 text StoredText gives.
        const QByteArray utf8 = Statement::StoredText(value);
        const std::string_view text(utf8.constData(), size_t(utf8.size()));
        std::int64_t seconds = 0;
        bool withTime = false;
        if (column.dates && CanonicalDate(text, seconds, withTime))
            return {withTime ? Type::DateTime : Type::Date, std::uint64_t(seconds)};
        return TextCell(column, text);
    }
    }
}

void RowStore::AppendRow(const std::vector<QVariant>& values)
{
    for (size_t c = 0; c < columns_.size(); ++c) {
        const Cell cell = CellOf(columns_[c], values[c]);
        columns_[c].types.push_back(cell.type);
        columns_[c].values.push_back(cell.value);
    }
    ++rows_;
}

void RowStore::SetRow(int row, const std::vector<QVariant>& values)
{
    for (size_t c = 0; c < columns_.size(); ++c) {
        const Cell cell = CellOf(columns_[c], values[c]);
        // The replaced text's bytes stay in the column buffer; only the cell's offset changes.
        columns_[c].types[size_t(row)] = cell.type;
        columns_[c].values[size_t(row)] = cell.value;
    }
}

void RowStore::RemoveRow(int row)
{
    for (Column& c : columns_) {
        // The texts buffer is left untouched, so the offsets held by the remaining rows stay
        // valid.
        c.types.erase(c.types.begin() + row);
        c.values.erase(c.values.begin() + row);
    }
    --rows_;
}

QVariant RowStore::Value(int row, int column) const
{
    const Column& c = columns_[size_t(column)];
    const std::uint64_t v = c.values[size_t(row)];
    switch (c.types[size_t(row)]) {
    case Type::Null: return {};
    case Type::Integer: return QVariant(qint64(v));
    case Type::Float: return QVariant(Float(row, column));
    case Type::Text: return QVariant(Text(row, column));
    // Dates come back as text, the same variant type a non-date text column gives.
    case Type::Date: return QVariant(DateText(std::int64_t(v), false));
    case Type::DateTime: return QVariant(DateText(std::int64_t(v), true));
    }
    return {};
}

std::vector<QVariant> RowStore::Row(int row) const
{
    std::vector<QVariant> values;
    values.reserve(columns_.size());
    for (int c = 0; c < ColumnCount(); ++c) values.push_back(Value(row, c));
    return values;
}

// Meaningful only for Float cells; for another type it reinterprets the stored bits.
double RowStore::Float(int row, int column) const { return std::bit_cast<double>(columns_[size_t(column)].values[size_t(row)]); }

QString RowStore::Text(int row, int column) const
{
    const std::string_view text = Utf8(row, column);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Meaningful only for Text cells, whose value is an offset; the view dangles once the column's
// buffer grows and reallocates.
std::string_view RowStore::Utf8(int row, int column) const
{
    const Column& c = columns_[size_t(column)];
    return TextAt(c, c.values[size_t(row)]);
}

// Meaningful only for Date and DateTime cells; a Date cell yields midnight.
void RowStore::DateParts(int row, int column, QDate& date, QTime& time) const
{
    SplitSeconds(std::int64_t(columns_[size_t(column)].values[size_t(row)]), date, time);
}
