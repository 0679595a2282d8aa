#include "PagedRows.h"
#include "Connection.h"
#include "DbError.h"
#include "RowsAhead.h"
#include "Statement.h"
#include "Transaction.h"
#include "platform/probe/WorkProbe.h"
#include <QAtomicInt>
#include <QScopeGuard>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <sqlite3.h>

namespace {

// Rows read around a record that is asked for, and the windows kept.
constexpr int WindowRows = 256;
constexpr size_t KeptWindows = 32;
// The most rows one read takes (bound parameters of one statement).
constexpr int MostRowsPerRead = 1024;

// A compensated (Neumaier) sum, adding in the order rows come as the grid's footer adds them.
struct NeumaierSum {
    double sum = 0, compensation = 0;
    void Add(double v)
    {
        const double t = sum + v;
        compensation += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
        sum = t;
    }
};

// Adds a number, leaves out Null; false for a text (or blob), which is left to the caller.
bool AddNumber(NeumaierSum& sum, sqlite3_stmt* st, int column)
{
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER: sum.Add(double(sqlite3_column_int64(st, column))); return true;
    case SQLITE_FLOAT: sum.Add(sqlite3_column_double(st, column)); return true;
    default: return false;
    }
}

// A value as the footer adds it up: numbers as they are, texts read as numbers, Null left out.
void AddValue(NeumaierSum& sum, sqlite3_stmt* st, int column)
{
    if (AddNumber(sum, st, column)) return;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    sum.Add(QString::fromUtf8(text, sqlite3_column_bytes(st, column)).toDouble());
}

// A keyed result of so many rows is also read on connections of their own (whole columns in
// parts, a pass ahead); the runs of the tests with every list in grid mode lower it through the
// environment.
int SideReadsFromEnvironment()
{
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("FIXEDASSET_SIDE_READS_FROM", &ok);
    return ok && rows >= 0 ? rows : 100000;
}
int sideReadsFrom = SideReadsFromEnvironment();

// One part of a whole column, on a read-only connection of its own: the records [first, end) of
// `keys`, which must come back exactly in that order.
struct ColumnPart {
    int first = 0, end = 0;
    RowStore values;
    bool read = false;
};

bool ReadColumnPart(const QString& file, const QString& sql, const std::vector<qint64>& keys, bool dates, ColumnPart& part)
{
    Connection side;
    try {
        side.OpenBeside(file);
        Statement st(side.Handle(), sql, Statement::Access::ReadOnly);
        st.BindInteger(1, keys[size_t(part.first)]);
        st.BindInteger(2, keys[size_t(part.end - 1)]);
        part.values.Reset({dates});
        int record = part.first;
        while (st.Step()) {
            if (record >= part.end || sqlite3_column_int64(st.Handle(), 1) != keys[size_t(record)]) return false;
            part.values.ReadRow(st.Handle());
            ++record;
        }
        return record == part.end;
    } catch (...) {
        return false;
    }
}

// Adds a value held among the first rows; false for a text (or blob), which is left to the caller.
bool AddHeld(NeumaierSum& sum, const RowStore& rows, int row, int column)
{
    switch (rows.TypeOf(row, column)) {
    case RowStore::Type::Null: return true;
    case RowStore::Type::Integer: sum.Add(double(rows.Integer(row, column))); return true;
    case RowStore::Type::Float: sum.Add(rows.Float(row, column)); return true;
    default: return false;
    }
}

QString QuotedIdentifier(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString Marks(size_t count)
{
    QString marks;
    marks.reserve(qsizetype(count) * 2);
    for (size_t i = 0; i < count; ++i) marks += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return marks;
}

}  // namespace

PagedRows::PagedRows(Connection& connection, const QString& sql, const QString& keyField, int keyColumn,
                     const std::vector<bool>& dates, const std::vector<QString>& fieldNames, const std::vector<int>& columns,
                     RowStore head, Statement* headStatement)
    : connection_(connection),
      sql_(sql),
      keyField_(keyField),
      keyColumn_(keyField.isEmpty() ? -1 : keyColumn),
      dates_(dates),
      fieldNames_(fieldNames),
      head_(std::move(head))
{
    if (Keyed())
        ReadKeys(columns);
    else
        CountAndAddUp(*headStatement, columns);
}

PagedRows::~PagedRows()
{
    if (table_.isEmpty() || !connection_.Connected()) return;
    try {
        connection_.Execute(QStringLiteral("drop table if exists temp.") + QuotedIdentifier(table_));
    } catch (...) {
        // A temporary table goes with the connection at the latest.
    }
}

// The keys in the result's own order: SQLite leaves out the look-up joins that add no column.
void PagedRows::ReadKeys(const std::vector<int>& columns)
{
    QStringList names{QuotedIdentifier(keyField_)};
    for (const int c : columns) names << QuotedIdentifier(fieldNames_[size_t(c)]);
    Statement st(connection_.Handle(), QStringLiteral("select %1 from (%2)").arg(names.join(u','), sql_));
    std::vector<RowStore> values(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) values[i].Reset({dates_[size_t(columns[i])]});
    while (st.Step()) {
        keys_.push_back(sqlite3_column_int64(st.Handle(), 0));
        for (size_t i = 0; i < columns.size(); ++i) values[i].ReadRow(st.Handle(), int(i) + 1);
    }
    rowCount_ = int(keys_.size());
    for (size_t i = 0; i < columns.size(); ++i) columns_.emplace(columns[i], std::move(values[i]));
}

// The state of the database as the program's connection reads it: another connection's commit
// changes the data version, one of its own the count of changes.
PagedRows::DatabaseState PagedRows::StateNow() const
{
    Statement version(connection_.Handle(), QStringLiteral("PRAGMA data_version"));
    version.Step();
    return {sqlite3_column_int64(version.Handle(), 0), sqlite3_total_changes64(connection_.Handle())};
}

// The rest of the pass that read the first rows, as long as stepping it: the count, and the sums of
// the columns of numbers (a column that holds a text after all is added up over the copy when its
// total is asked for). One statement reads the first rows and counts: both see one state of the
// database, which other connections cannot change while it runs. `statement` stands on the row
// after the first rows.
void PagedRows::CountAndAddUp(Statement& statement, const std::vector<int>& columns)
{
    std::vector<NeumaierSum> sums(columns.size());
    std::vector<bool> numbersOnly(columns.size(), true);
    for (int row = 0; row < head_.RowCount(); ++row)
        for (size_t i = 0; i < columns.size(); ++i)
            if (!AddHeld(sums[i], head_, row, columns[i])) numbersOnly[i] = false;
    counted_ = StateNow();
    WorkProbe::Note(WorkProbe::Work::ResultCounted);
    int rows = head_.RowCount();
    for (bool more = true; more; more = statement.Step()) {
        ++rows;
        for (size_t i = 0; i < columns.size(); ++i)
            if (!AddNumber(sums[i], statement.Handle(), columns[i])) numbersOnly[i] = false;
    }
    rowCount_ = rows;
    for (size_t i = 0; i < columns.size(); ++i)
        if (numbersOnly[i]) sums_.emplace(columns[i], sums[i].sum + sums[i].compensation);
}

// The result in a temporary table of untyped columns, so that every value keeps its stored form;
// its rowids follow the result's order. The copy is made in a transaction of its own, never in one
// of the program's, which could undo it: false, and no copy, while one of those is open. When the
// database has changed since the count, the copy is the result from then on: its count, totals and
// first rows are read again, and the owner is told (OnReadAgain).
bool PagedRows::Materialise() const
{
    if (!table_.isEmpty()) return true;
    if (connection_.InTransaction()) return false;
    static QAtomicInt tables;
    const QString table = QStringLiteral("gridrows_%1").arg(tables.fetchAndAddRelaxed(1) + 1);
    QStringList columns;
    for (size_t c = 0; c < fieldNames_.size(); ++c) columns << QStringLiteral("c%1").arg(c);
    Transaction copying(connection_);
    connection_.Execute(QStringLiteral("create temp table %1 (%2)").arg(QuotedIdentifier(table), columns.join(u',')));
    const int copied = connection_.Execute(QStringLiteral("insert into temp.%1 %2").arg(QuotedIdentifier(table), sql_));
    // Read while the copy's transaction still holds the file's read lock: the state it copied. The
    // copy's own rows are not a change of the database.
    DatabaseState now = StateNow();
    now.changes -= copied;
    copying.Commit();  // a copy cut short (a full disk) is undone: the next read tries again
    table_ = table;
    if (now == counted_) return true;
    counted_ = now;
    Forget();
    Statement count(connection_.Handle(), QStringLiteral("select count(*) from temp.") + QuotedIdentifier(table_));
    count.Step();
    WorkProbe::Note(WorkProbe::Work::ResultCounted);
    rowCount_ = int(sqlite3_column_int64(count.Handle(), 0));
    if (readAgain_) readAgain_();
    return true;
}

// Unkeyed: `columns` (of c0, c1, ...) of every row in record order, from the copy; inside one of the
// program's transactions, where no copy is made, from the statement itself.
QString PagedRows::Numbered(const QString& columns) const
{
    if (Materialise()) return QStringLiteral("select %1 from temp.%2 order by rowid").arg(columns, QuotedIdentifier(table_));
    QStringList names;
    for (size_t c = 0; c < fieldNames_.size(); ++c) names << QStringLiteral("c%1").arg(c);
    readUncopied_ = true;
    return QStringLiteral("with r(%1) as (%2) select %3 from r").arg(names.join(u','), sql_, columns);
}

// What was read inside a transaction of the program's, which may have been undone since, is read
// again once it has ended.
void PagedRows::DropUncopied() const
{
    if (connection_.InTransaction()) return;
    readUncopied_ = false;
    Forget();
}

QString PagedRows::ColumnSource(int column) const
{
    if (Keyed())
        return QStringLiteral("select %1, %2 from (%3)").arg(QuotedIdentifier(fieldNames_[size_t(column)]), QuotedIdentifier(keyField_), sql_);
    return Numbered(QStringLiteral("c%1").arg(column));
}

void PagedRows::ReadWindow(Window& window, const std::vector<int>& records) const
{
    WorkProbe::Note(WorkProbe::Work::WindowRead);
    window.rows.Reset(dates_);
    const QString marks = Marks(records.size());
    if (Keyed()) {
        Statement st(connection_.Handle(),
                     QStringLiteral("select * from (%1) where %2 in (%3)").arg(sql_, QuotedIdentifier(keyField_), marks));
        std::unordered_map<qint64, int> recordOf;
        for (size_t i = 0; i < records.size(); ++i) {
            const qint64 key = keys_[size_t(records[i])];
            recordOf.emplace(key, records[i]);
            sqlite3_bind_int64(st.Handle(), int(i) + 1, key);
        }
        while (st.Step()) {
            const auto record = recordOf.find(sqlite3_column_int64(st.Handle(), keyColumn_));
            if (record == recordOf.end()) continue;
            window.local[record->second] = window.rows.RowCount();
            window.rows.ReadRow(st.Handle());
        }
        return;
    }
    if (!Materialise()) {
        ReadWindowUncopied(window, records);
        return;
    }
    // Ascending records come back in rowid order, one row each.
    Statement st(connection_.Handle(),
                 QStringLiteral("select * from temp.%1 where rowid in (%2) order by rowid").arg(QuotedIdentifier(table_), marks));
    for (size_t i = 0; i < records.size(); ++i) sqlite3_bind_int64(st.Handle(), int(i) + 1, records[i] + 1);
    for (size_t i = 0; i < records.size() && st.Step(); ++i) {
        window.local[records[i]] = window.rows.RowCount();
        window.rows.ReadRow(st.Handle());
    }
}

// Unkeyed, without the copy: the stretch of the result from the first record to the last, ascending.
void PagedRows::ReadWindowUncopied(Window& window, const std::vector<int>& records) const
{
    Statement st(connection_.Handle(), Numbered(QStringLiteral("*")) + QStringLiteral(" limit ? offset ?"));
    st.BindInteger(1, records.back() - records.front() + 1);
    st.BindInteger(2, records.front());
    size_t next = 0;
    for (int record = records.front(); next < records.size() && st.Step(); ++record) {
        if (record != records[next]) continue;
        window.local[record] = window.rows.RowCount();
        window.rows.ReadRow(st.Handle());
        ++next;
    }
}

void PagedRows::Fetch(std::vector<int> records) const
{
    if (readUncopied_) DropUncopied();
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [this](int r) { return r < 0 || r >= rowCount_ || Holds(r); }),
                  records.end());
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    for (size_t from = 0; from < records.size(); from += MostRowsPerRead) {
        const std::vector<int> part(records.begin() + qsizetype(from),
                                    records.begin() + qsizetype(std::min(records.size(), from + MostRowsPerRead)));
        Window window;
        ReadWindow(window, part);
        if (windows_.size() >= KeptWindows) {
            for (auto at = where_.begin(); at != where_.end();)
                at = at->second == &windows_.back() ? where_.erase(at) : std::next(at);
            windows_.pop_back();
        }
        windows_.push_front(std::move(window));
        // A record whose row has left the database since the open reads as Null.
        for (const int record : part) where_[record] = &windows_.front();
    }
}

const PagedRows::Window& PagedRows::WindowOf(int record) const
{
    auto at = where_.find(record);
    if (at == where_.end()) {
        const int first = record / WindowRows * WindowRows;
        std::vector<int> records;
        for (int r = first; r < std::min(first + WindowRows, rowCount_); ++r) records.push_back(r);
        Fetch(records);
        at = where_.find(record);
    }
    if (at == where_.end()) throw DbError(QStringLiteral("第 %1 行不在结果中。").arg(record + 1));
    return *at->second;
}

QVariant PagedRows::Value(int record, int column) const
{
    if (readUncopied_) DropUncopied();
    if (record == streamRecord_) return stream_.Value(streamRow_, column);
    if (const auto cached = columns_.find(column); cached != columns_.end()) return cached->second.Value(record, 0);
    if (record < head_.RowCount()) return head_.Value(record, column);
    if (column == keyColumn_) return QVariant(keys_[size_t(record)]);
    const Window& window = WindowOf(record);
    const auto local = window.local.find(record);
    return local == window.local.end() ? QVariant() : window.rows.Value(local->second, column);
}

bool PagedRows::IsNull(int record, int column) const
{
    if (readUncopied_) DropUncopied();
    if (record == streamRecord_) return stream_.IsNull(streamRow_, column);
    if (const auto cached = columns_.find(column); cached != columns_.end()) return cached->second.IsNull(record, 0);
    if (record < head_.RowCount()) return head_.IsNull(record, column);
    if (column == keyColumn_) return false;
    const Window& window = WindowOf(record);
    const auto local = window.local.find(record);
    return local == window.local.end() || window.rows.IsNull(local->second, column);
}

std::vector<QVariant> PagedRows::Row(int record) const
{
    std::vector<QVariant> values;
    for (size_t c = 0; c < fieldNames_.size(); ++c) values.push_back(Value(record, int(c)));
    return values;
}

// A keyed result comes in the keys' order as a rule; from a row that does not (a row gone since
// the open, another plan) the records are read in windows instead.
void PagedRows::ForEachRecord(const std::function<void(int record)>& visit) const
{
    if (readUncopied_) DropUncopied();
    const QString source = Keyed() ? QStringLiteral("select * from (%1)").arg(sql_) : Numbered(QStringLiteral("*"));
    int record = 0;
    {
        const auto endOfStream = qScopeGuard([this] { streamRecord_ = -1; });
        if (!StreamAhead(source, visit, record)) StreamHere(source, visit, record);
    }
    for (; record < rowCount_; ++record) {
        if (!Holds(record)) {
            std::vector<int> next;
            for (int r = record; r < std::min(rowCount_, record + MostRowsPerRead); ++r) next.push_back(r);
            Fetch(next);
        }
        visit(record);
    }
}

// Visits the records from `record` on, as long as the statement's rows follow the keys.
void PagedRows::StreamHere(const QString& source, const std::function<void(int record)>& visit, int& record) const
{
    Statement st(connection_.Handle(), source);
    stream_.Reset(dates_, false);
    streamRow_ = 0;
    while (record < rowCount_ && st.Step()) {
        if (Keyed() && sqlite3_column_int64(st.Handle(), keyColumn_) != keys_[size_t(record)]) break;
        stream_.ClearRows();
        stream_.ReadRow(st.Handle());
        streamRecord_ = record;
        visit(record++);
    }
}

// A large keyed list of a file with nothing uncommitted on the program's connection: the rows are
// read on a thread of their own while the records before them are visited. False when that could
// not start; the rows that do not follow the keys are left to the windows, as in one pass.
bool PagedRows::StreamAhead(const QString& source, const std::function<void(int record)>& visit, int& record) const
{
    const QString file = SideReadFile(1);
    if (file.isEmpty()) return false;
    const WritesRefused refused(connection_);  // the reader's lock is held while it waits
    RowsAhead ahead(file, source, dates_);
    WorkProbe::Note(WorkProbe::Work::PassReadAhead);
    while (record < rowCount_ && ahead.Next(stream_)) {
        for (int row = 0; row < stream_.RowCount() && record < rowCount_; ++row) {
            if (stream_.TypeOf(row, keyColumn_) != RowStore::Type::Integer ||
                stream_.Integer(row, keyColumn_) != keys_[size_t(record)])
                return true;
            streamRecord_ = record;
            streamRow_ = row;
            visit(record++);
        }
    }
    return record > 0 || !ahead.Failed();
}

void PagedRows::SetSideReadsFrom(int rows) { sideReadsFrom = rows; }

// The database file that other connections can read this result from, as the program's connection
// sees it: a keyed result of at least `rows` rows (and of the threshold), of a file, with nothing
// uncommitted on the program's connection, which the others would not see. Else empty.
QString PagedRows::SideReadFile(int rows) const
{
    if (!Keyed() || rowCount_ < std::max(sideReadsFrom, rows) || connection_.InTransaction()) return {};
    const char* file = sqlite3_db_filename(connection_.Handle(), "main");
    return file ? QString::fromUtf8(file) : QString();
}

// A scan of a large register takes most of a whole column's time, and parts of it read side by
// side take a fraction. Only where the parts give exactly what one pass gives: a file the other
// connections see as the program's does (SideReadFile); keys ascending, so that a part is a range
// of keys; every part's rows exactly its records, in order. Else false.
bool PagedRows::ReadColumnInParts(int column, RowStore& values) const
{
    const int parts = int(std::min(4u, std::thread::hardware_concurrency()));
    const QString file = parts < 2 ? QString() : SideReadFile(parts);
    if (file.isEmpty()) return false;
    if (std::adjacent_find(keys_.begin(), keys_.end(), std::greater_equal<>()) != keys_.end()) return false;
    const QString sql = QStringLiteral("select %1, %2 from (%3) where %2 between ? and ?")
                            .arg(QuotedIdentifier(fieldNames_[size_t(column)]), QuotedIdentifier(keyField_), sql_);
    std::vector<ColumnPart> read(static_cast<size_t>(parts));
    {
        std::vector<std::jthread> readers;
        for (int p = 0; p < parts; ++p) {
            ColumnPart* part = &read[size_t(p)];
            part->first = int(qint64(rowCount_) * p / parts);
            part->end = int(qint64(rowCount_) * (p + 1) / parts);
            readers.emplace_back([this, part, &sql, &file, dates = dates_[size_t(column)]] {
                part->read = ReadColumnPart(file, sql, keys_, dates, *part);
            });
        }
    }
    if (!std::all_of(read.begin(), read.end(), [](const ColumnPart& part) { return part.read; })) return false;
    values = std::move(read[0].values);
    for (size_t p = 1; p < read.size(); ++p) values.AppendRows(read[p].values);
    WorkProbe::Note(WorkProbe::Work::ColumnReadInParts);
    return true;
}

// A keyed column comes in the keys' order as a rule; when the plan gives another order, each value
// is put at its key's record.
void PagedRows::LoadColumn(int column) const
{
    if (readUncopied_) DropUncopied();
    if (columns_.count(column) || column == keyColumn_) return;
    if (RowStore parted; ReadColumnInParts(column, parted)) {
        columns_.emplace(column, std::move(parted));
        return;
    }
    // A keyed column's statement also gives the key, as its second column.
    const std::vector<bool> dates = Keyed() ? std::vector<bool>{dates_[size_t(column)], false}
                                            : std::vector<bool>{dates_[size_t(column)]};
    RowStore values;
    values.Reset(dates);
    Statement st(connection_.Handle(), ColumnSource(column));
    bool inOrder = true;
    while (st.Step()) {
        if (Keyed() && (values.RowCount() >= rowCount_ ||
                        sqlite3_column_int64(st.Handle(), 1) != keys_[size_t(values.RowCount())])) {
            inOrder = false;
            break;
        }
        values.ReadRow(st.Handle());
    }
    if (inOrder && values.RowCount() == rowCount_) {
        columns_.emplace(column, std::move(values));
        return;
    }
    std::unordered_map<qint64, int> recordOf;
    for (size_t r = 0; r < keys_.size(); ++r) recordOf.emplace(keys_[r], int(r));
    std::vector<QVariant> byRecord(static_cast<size_t>(rowCount_));
    Statement again(connection_.Handle(), ColumnSource(column));
    RowStore one;
    one.Reset(dates, false);
    while (again.Step()) {
        const auto record = recordOf.find(sqlite3_column_int64(again.Handle(), 1));
        if (record == recordOf.end()) continue;
        one.ClearRows();
        one.ReadRow(again.Handle());
        byRecord[size_t(record->second)] = one.Value(0, 0);
    }
    values.Reset(dates);
    for (const QVariant& v : byRecord) values.AppendRow({v, QVariant()});
    columns_.emplace(column, std::move(values));
}

const RowStore& PagedRows::WholeColumn(int column) const
{
    if (column == keyColumn_) {
        // The key as a column of its own, for the rare grid that totals it.
        if (!columns_.count(column)) {
            RowStore keys;
            keys.Reset({false}, false);
            for (const qint64 key : keys_) keys.AppendRow({QVariant(key)});
            columns_.emplace(column, std::move(keys));
        }
    }
    LoadColumn(column);
    return columns_.at(column);
}

// Over the column read whole: a filter on the column, which reads it too, usually follows.
double PagedRows::WholeSum(int column) const
{
    AddUpColumns({column});
    return sums_.at(column);
}

// In one pass of the database over every row, without holding the columns in memory. Only the
// summed columns are selected, so that the database sorts no more than those under the result's
// own order.
void PagedRows::AddUpColumns(const std::vector<int>& columns) const
{
    if (readUncopied_) DropUncopied();
    QStringList names;
    std::vector<int> asked;
    for (const int column : columns) {
        if (sums_.count(column) || std::find(asked.begin(), asked.end(), column) != asked.end()) continue;
        asked.push_back(column);
        names << (Keyed() ? QuotedIdentifier(fieldNames_[size_t(column)]) : QStringLiteral("c%1").arg(column));
    }
    if (asked.empty()) return;
    const QString source =
        Keyed() ? QStringLiteral("select %1 from (%2)").arg(names.join(u','), sql_) : Numbered(names.join(u','));
    std::vector<NeumaierSum> sums(asked.size());
    Statement st(connection_.Handle(), source);
    while (st.Step())
        for (size_t i = 0; i < asked.size(); ++i) AddValue(sums[i], st.Handle(), int(i));
    for (size_t i = 0; i < asked.size(); ++i) sums_.emplace(asked[i], sums[i].sum + sums[i].compensation);
}

std::vector<QVariant> PagedRows::DistinctValues(int column) const
{
    const RowStore& store = WholeColumn(column);
    std::unordered_set<std::string_view> texts;
    std::set<std::pair<RowStore::Type, qint64>> others;  // a value's type and stored bits
    std::vector<QVariant> values;
    for (int record = 0; record < rowCount_; ++record) {
        const RowStore::Type type = store.TypeOf(record, 0);
        const bool first = type == RowStore::Type::Text ? texts.insert(store.Utf8(record, 0)).second
                                                        : others.emplace(type, store.Integer(record, 0)).second;
        if (first) values.push_back(store.Value(record, 0));
    }
    return values;
}

void PagedRows::RemoveRow(int record)
{
    if (!Keyed()) throw DbError(QStringLiteral("该结果不能删除行。"));
    keys_.erase(keys_.begin() + record);
    rowCount_ = int(keys_.size());
    Forget();
}

void PagedRows::Forget() const
{
    head_.Reset(dates_);
    windows_.clear();
    where_.clear();
    columns_.clear();
    sums_.clear();
}
