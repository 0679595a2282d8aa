#pragma once
#include <QDate>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

// The cells of a loaded result, kept column by column: per cell a one-byte type and eight bytes
// of value, no heap object. SQLite types each value on its own, so a column may mix types from row
// to row. Texts live as UTF-8 in one buffer per column; a text that repeats (the look-up names of
// a list repeat thousands of times) is stored once. Dates in the canonical ISO forms
// "yyyy-MM-dd" and "yyyy-MM-dd hh:mm:ss" of a date column are kept as a number of seconds.
class RowStore {
public:
    enum class Type : std::uint8_t { Null, Integer, Float, Text, Date, DateTime };

    // Empties the store for a result of as many columns as `dateColumns` marks as dates or not.
    // Without `intern`, repeated texts are not looked for (a store that holds one row at a time).
    void Reset(const std::vector<bool>& dateColumns, bool intern = true);
    // Drops the rows, keeping the columns and the memory (for reading one row at a time).
    void ClearRows();

    int RowCount() const { return rows_; }
    int ColumnCount() const { return int(columns_.size()); }

    // Appends the statement's current row, its columns from `first` on.
    void ReadRow(sqlite3_stmt* statement, int first = 0);
    // Appends a row or writes over one; values as Query's raw values (null, qint64, double, text).
    void AppendRow(const std::vector<QVariant>& values);
    void SetRow(int row, const std::vector<QVariant>& values);
    // Appends the rows of a store of the same columns. Repeated texts are no longer looked for in
    // rows appended afterwards.
    void AppendRows(const RowStore& other);
    void RemoveRow(int row);

    Type TypeOf(int row, int column) const { return columns_[size_t(column)].types[size_t(row)]; }
    bool IsNull(int row, int column) const { return TypeOf(row, column) == Type::Null; }
    // The stored value as a variant: null, qint64, double, or QString (dates as their ISO text).
    QVariant Value(int row, int column) const;
    std::vector<QVariant> Row(int row) const;
    // Typed reads without a QVariant, each for the cells of its own type.
    qint64 Integer(int row, int column) const { return qint64(columns_[size_t(column)].values[size_t(row)]); }
    double Float(int row, int column) const;
    QString Text(int row, int column) const;
    // The UTF-8 bytes of a text cell, valid until the store changes.
    std::string_view Utf8(int row, int column) const;
    void DateParts(int row, int column, QDate& date, QTime& time) const;

private:
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    struct Column {
        bool dates = false;
        bool interning = true;
        std::vector<Type> types;
        std::vector<std::uint64_t> values;  // qint64, double bits, or the offset of a text
        std::string texts;                  // each text: its length (4 bytes), then its bytes
        std::unordered_map<std::string, std::uint64_t, TextHash, std::equal_to<>> seen;  // text -> offset
    };
    struct Cell {
        Type type;
        std::uint64_t value;
    };
    static Cell TextCell(Column& column, std::string_view utf8);
    static Cell CellOf(Column& column, const QVariant& value);
    static std::string_view TextAt(const Column& column, std::uint64_t offset);

    std::vector<Column> columns_;
    int rows_ = 0;
    bool intern_ = true;
};
