#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include "RowStore.h"
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class Connection;
class PagedRows;
class Query;
class Statement;
struct sqlite3_stmt;

enum class FieldKind { Integer, Float, DateTime, Boolean, Text };

// A column of an open query at the current record. Cheap to copy; valid while the query is open.
class Field {
public:
    Field(Query* query, int index) : query_(query), index_(index) {}
    int Index() const { return index_; }
    QString FieldName() const;
    FieldKind Kind() const;
    QString DisplayLabel() const;
    void SetDisplayLabel(const QString& label);

    bool IsNull() const;
    QVariant Value() const;  // typed after the field's kind; null variant for Null
    QString AsString() const;
    // The text AsString gives, as the stored UTF-8 bytes without a conversion, for a text field
    // holding a text; nothing for any other value. Valid until the cursor moves or the row changes.
    std::optional<std::string_view> AsUtf8() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;  // invalid for Null or text that is no date
    // The date and time without a time-zone look-up (a QDateTime in local time costs one per
    // value); false for Null or text that is no date.
    bool AsDateParts(QDate& date, QTime& time) const;

    void SetValue(const QVariant& value);  // only while editing or appending
    void Clear() { SetValue(QVariant()); }

private:
    QVariant Raw() const;
    Query* query_;
    int index_;
};

// A data set loaded completely into memory (a static cursor) from one SELECT on the connection,
// its cells kept compactly (RowStore): a value becomes a QVariant only when it is asked for.
// A few forms edit rows in place (Append/Edit/Post/Delete); those writes go to the table named
// after FROM, keyed by its column ID. In grid mode rows are not appended, and without a key not
// edited or deleted either.
class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Query(Connection* connection = nullptr, QObject* parent = nullptr);
    ~Query() override;

    void SetConnection(Connection* connection) { connection_ = connection; }
    Connection* GetConnection() const { return connection_; }
    void SetSQL(const QString& sql) { Close(); sql_ = sql; }
    QString SQL() const { return sql_; }
    // A read-only query opens only SQL that reads: anything else is refused before it runs
    // (for SQL stored by users; the program's own queries may write).
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool ReadOnly() const { return readOnly_; }

    void Open();  // throws DbError; the cursor stands on the first row
    // Grid mode: a result of more than `threshold` rows is not loaded but read as it is needed
    // (PagedRows), by the values of the column `keyField` read at the open, or without a key
    // through a temporary copy of the result. Negative: every result is loaded (the default).
    // `wholeColumns` (keyed only) are read whole with the keys: the columns a grid totals.
    // The rows are counted by stepping the result up to the threshold; a keyed result whose order
    // the database sorts without an index counts its keys instead (ReadKeys), as the first step of
    // the result would sort every column of every row.
    enum class GridCounting { StepRows, ReadKeys };
    void SetGridMode(int threshold, const QString& keyField = {}, const QStringList& wholeColumns = {},
                     GridCounting counting = GridCounting::StepRows);
    bool GridMode() const { return paged_ != nullptr; }
    // Grid mode without a key: between FirstRowsRead and Reopened the query holds the result's
    // first rows (as many as the threshold) while the rest is counted.
    bool Counting() const { return counting_; }
    const PagedRows* Paged() const { return paged_.get(); }
    // Runs the SQL and visits its rows in turn without loading them: during a visit the cursor
    // stands on the row, the only one held. The query is closed afterwards. Throws DbError.
    void ForEachRow(const std::function<void()>& visit);
    void Close();
    bool Active() const { return state_ != State::Inactive; }
    State GetState() const { return state_; }

    int RecordCount() const { return paged_ ? PagedCount() : rows_.RowCount(); }
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const { return IsEmpty() ? 0 : cursor_ + 1; }  // 1-based; 0 when empty
    int Cursor() const { return cursor_; }                       // 0-based row index
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveTo(int row);  // 0-based; clamped
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }

    int FieldCount() const { return int(fields_.size()); }
    Field Fields(int index);
    Field FieldByName(const QString& name);  // throws DbError when there is no such field
    int FindField(const QString& name) const;  // -1 when there is none
    QString FieldName(int index) const { return fields_[size_t(index)].name; }
    FieldKind Kind(int index) const { return fields_[size_t(index)].kind; }
    QString DisplayLabel(int index) const;
    void SetDisplayLabel(int index, const QString& label) { fields_[size_t(index)].label = label; }

    // Values of any row without moving the cursor (for grids and exports).
    QVariant RawValue(int row, int column) const { return paged_ ? PagedValue(row, column) : rows_.Value(row, column); }
    bool IsNull(int row, int column) const { return paged_ ? PagedIsNull(row, column) : rows_.IsNull(row, column); }
    QVariant Value(int row, int column) const;
    QString Text(int row, int column) const;

    void Append();
    void Edit();
    void Post();    // throws DbError; the row keeps its edits in the buffer when the write fails
    void Cancel();
    void Delete();  // throws DbError

signals:
    // A result larger than the threshold without a key: its first rows are readable, so that a
    // grid can show its first screen before the whole result has been counted.
    void FirstRowsRead();
    void Reopened();
    void CursorMoved(int row);
    void RowChanged(int row);
    void RowInserted(int row);
    void RowRemoved(int row);

private:
    friend class Field;
    friend class QueryPass;
    struct FieldDef {
        QString name;
        FieldKind kind;
        QString label;
    };
    QVariant CurrentRaw(int column) const;
    int PagedCount() const;
    QVariant PagedValue(int row, int column) const;
    bool PagedIsNull(int row, int column) const;
    bool LoadHead(Statement& statement);
    void OpenPaged(Statement& statement);
    bool CountAfterFirstRows(Statement& statement);
    bool OpenByKeys(Statement& statement);
    void KindsFromFirstRows(sqlite3_stmt* statement);
    int StoredRow() const;  // the cursor's row while browsing, else -1
    bool Unkeyed() const;
    void ReadAgain();
    std::unique_ptr<Statement> Prepare() const;
    void SetFields(sqlite3_stmt* statement);
    void SetCurrentRaw(int column, const QVariant& value);
    QString UpdateTable() const;
    void PostInsert(const QString& table);
    void PostEdit(const QString& table);
    int KeyColumn() const;
    void RequireRow() const;

    Connection* connection_;
    QString sql_;
    bool readOnly_ = false;
    // The last insert statement, kept for the next appended row with the same columns.
    std::unique_ptr<Statement> insertStatement_;
    QString insertSql_;
    State state_ = State::Inactive;
    std::vector<FieldDef> fields_;
    RowStore rows_;
    std::unique_ptr<PagedRows> paged_;  // in grid mode, in place of rows_
    int gridThreshold_ = -1;
    QString gridKey_;
    QStringList gridWholeColumns_;
    GridCounting gridCounting_ = GridCounting::StepRows;
    bool counting_ = false;
    mutable int passes_ = 0;  // QueryPass
    std::vector<QVariant> editBuffer_;
    std::vector<bool> modified_;
    int cursor_ = 0;
    bool eof_ = true;
    bool bof_ = true;
};

// While it lives, the query is neither closed nor opened again: Close, Open, SetSQL and ForEachRow
// throw DbError. A pass over the rows that lets the event loop run between stretches (an export
// behind its wait window, a report laid out between events) holds one, so that no handler frees
// the rows under it.
class [[nodiscard]] QueryPass {
public:
    explicit QueryPass(const Query& query);
    ~QueryPass();
    QueryPass(const QueryPass&) = delete;
    QueryPass& operator=(const QueryPass&) = delete;

private:
    const Query& query_;
};

// Conversions of stored values shared by fields, grids and exports.
namespace DbValue {
QVariant Typed(const QVariant& raw, FieldKind kind);
QString Text(const QVariant& raw, FieldKind kind);
QDateTime ToDateTime(const QVariant& raw);
bool DateParts(const QVariant& raw, QDate& date, QTime& time);
}
