#pragma once
#include "RowStore.h"
#include <QString>
#include <QVariant>
#include <list>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class Connection;
class Statement;

// The rows of a large result reached by record number without holding them all (a query's grid
// mode). Two ways to reach a row:
// - keyed: the values of one key column, read once at the open in the result's order, are the
//   snapshot of which rows there are and in which order; a row's values are read again by its key;
// - unkeyed (a result without a key): the result is counted, and its columns of numbers added up,
//   in one pass; the first rows, read before, are kept, and the first time a row beyond them (or a
//   whole column) is asked for, the result is written once into a temporary table whose rowid is
//   the record number plus one.
// Values are read in windows of rows as they are asked for and only a few windows are kept. A whole
// column can be read at once (sorting, filtering, totals over every row): it then stays until the
// rows are dropped.
class PagedRows {
public:
    // Reads the keys of `sql`'s rows (`keyField` the key's column name), with them the whole
    // `columns` (read in the same pass), or with an empty key counts the result, adding up
    // `columns` on the way, `head` being its first rows as already read. `dates` marks the
    // result's date columns.
    // Unkeyed, `headStatement` is the statement that read `head`, standing on the row after it: the
    // count goes on with it.
    PagedRows(Connection& connection, const QString& sql, const QString& keyField, int keyColumn, const std::vector<bool>& dates,
              const std::vector<QString>& fieldNames, const std::vector<int>& columns = {}, RowStore head = {},
              Statement* headStatement = nullptr);
    ~PagedRows();
    PagedRows(const PagedRows&) = delete;
    PagedRows& operator=(const PagedRows&) = delete;

    int RowCount() const { return rowCount_; }
    // Unkeyed: called when the copy found the database changed since the count and the rows,
    // their count and totals were read again from it.
    void OnReadAgain(std::function<void()> readAgain) { readAgain_ = std::move(readAgain); }
    bool Keyed() const { return keyColumn_ >= 0; }

    QVariant Value(int record, int column) const;
    bool IsNull(int record, int column) const;
    std::vector<QVariant> Row(int record) const;

    // Reads these records (any order) in one go, so that the next reads of them are served from
    // memory: a screen of sorted rows, a stretch of an export.
    void Fetch(std::vector<int> records) const;
    bool Holds(int record) const { return record < head_.RowCount() || where_.count(record) > 0; }
    // Visits every record in order with its row read in one pass of the database (an export):
    // during a visit the record's values are served from that row. Memory stays constant. While
    // the rows are read ahead on another connection, the program's connection refuses writes
    // (WritesRefused). Reads on other connections give up on a busy file at once and fall back.
    void ForEachRecord(const std::function<void(int record)>& visit) const;
    // Reads every value of the column once.
    void LoadColumn(int column) const;
    // A keyed result of at least this many rows reads a whole column in parts side by side, and
    // the rows of a pass (ForEachRecord) ahead, on connections of their own (the default suits a
    // large register; tests lower it).
    static void SetSideReadsFrom(int rows);
    bool HasWholeColumn(int column) const { return columns_.count(column) > 0; }
    // The column read whole (LoadColumn), its values in its first column by record.
    const RowStore& WholeColumn(int column) const;
    // The compensated sum of the column over every row, added in record order by the database.
    double WholeSum(int column) const;
    // Adds up several columns in one pass, for the WholeSum calls that follow.
    void AddUpColumns(const std::vector<int>& columns) const;
    // The column's different stored values (texts compared exactly, letter case counting), in no
    // given order.
    std::vector<QVariant> DistinctValues(int column) const;

    // The row is gone from the snapshot (a keyed result only).
    void RemoveRow(int record);
    // The stored values may have changed: everything is read again when asked for.
    void Forget() const;

private:
    struct Window {
        RowStore rows;
        std::unordered_map<int, int> local;  // record -> row in `rows`
    };
    QString ColumnSource(int column) const;  // the SQL of one column over every row, in record order
    const Window& WindowOf(int record) const;
    void ReadKeys(const std::vector<int>& columns);
    QString SideReadFile(int rows) const;
    bool ReadColumnInParts(int column, RowStore& values) const;
    void StreamHere(const QString& source, const std::function<void(int record)>& visit, int& record) const;
    bool StreamAhead(const QString& source, const std::function<void(int record)>& visit, int& record) const;
    struct DatabaseState {
        qint64 version = -1, changes = -1;
        bool operator==(const DatabaseState&) const = default;
    };
    DatabaseState StateNow() const;
    void CountAndAddUp(Statement& statement, const std::vector<int>& columns);
    bool Materialise() const;
    QString Numbered(const QString& columns) const;
    void DropUncopied() const;
    void ReadWindow(Window& window, const std::vector<int>& records) const;
    void ReadWindowUncopied(Window& window, const std::vector<int>& records) const;

    Connection& connection_;
    QString sql_;
    QString keyField_;
    int keyColumn_;
    std::vector<bool> dates_;
    std::vector<QString> fieldNames_;
    mutable QString table_;   // the temporary table of an unkeyed result, once written
    mutable DatabaseState counted_;  // unkeyed: the state the count and the first rows were read in
    std::function<void()> readAgain_;
    mutable bool readUncopied_ = false;  // unkeyed: read without the copy, inside a transaction
    mutable RowStore head_;   // unkeyed: the first rows, read before the result was counted
    mutable int rowCount_ = 0;  // unkeyed: read again with the copy when the database changed
    std::vector<qint64> keys_;  // keyed: the key of each record
    mutable std::list<Window> windows_;  // the most recently read first
    mutable std::unordered_map<int, const Window*> where_;  // record -> its window
    mutable std::map<int, RowStore> columns_;  // whole columns read at once, by column
    mutable std::map<int, double> sums_;       // sums over every row, by column
    mutable RowStore stream_;                  // ForEachRecord: the rows read, the record visited among them
    mutable int streamRecord_ = -1;
    mutable int streamRow_ = 0;
};
