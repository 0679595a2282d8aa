/*
 * Runs SQL queries over SQLite and lets callers walk the rows with a cursor, edit them and write
 * the changes back to the table. Open loads the result into a RowStore. In grid mode a large
 * result is handed to PagedRows instead, and the query reads its values from there. DbValue turns
 * raw variants into values of a field's kind, and Field reads one column of the row at the cursor
 * through its query. Edit, Append and Delete use an edit buffer and `modified_` flags, and Post
 * writes only the flagged columns, by ID, to the table named after the SQL's first `from`.
 */
#include "Query.h"
#include "Connection.h"
#include "DbError.h"
#include "PagedRows.h"
#include "Statement.h"
#include "StepWatch.h"
#include <QRegularExpression>
#include <sqlite3.h>
#include <QScopeGuard>

namespace {

// Checks the upper-cased declared type for substrings in this order, so BOOL is tested before INT
// and DATE/TIME before INT. A type containing TIME, such as TIMESTAMP, becomes DateTime. A
// declared type that matches nothing becomes Text.
FieldKind KindOfDeclaredType(const char* declared, int storageClass)
{
    if (declared) {
        const QByteArray t = QByteArray(declared).toUpper();
        if (t.contains("BOOL")) return FieldKind::Boolean;
        if (t.contains("DATE") || t.contains("TIME")) return FieldKind::DateTime;
        if (t.contains("INT")) return FieldKind::Integer;
        if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") || t.contains("NUM") ||
            t.contains("DEC") || t.contains("MONEY") || t.contains("CURR"))
            return FieldKind::Float;
        return FieldKind::Text;
    }
    // Without a declared type the storage class decides. SQLITE_NULL, text and blobs all come out
    // as Text.
    switch (storageClass) {
    case SQLITE_INTEGER: return FieldKind::Integer;
    case SQLITE_FLOAT: return FieldKind::Float;
    default: return FieldKind::Text;
    }
}

// The columns declared as dates: their canonical ISO texts are stored as dates.
std::vector<bool> DateColumns(sqlite3_stmt* st)
{
    // One flag per column, in column order. The SQLITE_NULL passed on is never used, because only
    // columns with a declared type are tested.
    std::vector<bool> dates;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const char* declared = sqlite3_column_decltype(st, c);
        dates.push_back(declared && KindOfDeclaredType(declared, SQLITE_NULL) == FieldKind::DateTime);
    }
    return dates;
}

// The storage class of a column's first value that is not Null, for columns without a declared type.
int FirstStorageClass(const RowStore& rows, int column)
{
    // Scans top to bottom. Stored dates and texts both count as SQLITE_TEXT, and a column that is
    // all Null, or has no rows, gives SQLITE_NULL, which KindOfDeclaredType turns into Text.
    for (int row = 0; row < rows.RowCount(); ++row) {
        switch (rows.TypeOf(row, column)) {
        case RowStore::Type::Null: continue;
        case RowStore::Type::Integer: return SQLITE_INTEGER;
        case RowStore::Type::Float: return SQLITE_FLOAT;
        default: return SQLITE_TEXT;
        }
    }
    return SQLITE_NULL;
}

// Reads `count` decimal digits from `from`, for example Digits("12:34", 3, 2) gives 34. It returns
// -1 if any of them is not a digit. The caller must check the string is long enough.
int Digits(const QString& s, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = s[i];
        if (!c.isDigit()) return -1;
        v = v * 10 + c.digitValue();
    }
    return v;
}

}  // namespace

namespace DbValue {

// Always resets both outputs first, so a false return leaves an invalid date and midnight. The
// result is true only when a valid date came out.
bool DateParts(const QVariant& raw, QDate& date, QTime& time)
{
    date = QDate();
    time = QTime(0, 0);
    if (raw.isNull()) return false;
    switch (raw.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = raw.toDateTime();
        date = dt.date();
        time = dt.time();
        return dt.isValid();
    }
    case QMetaType::QDate: date = raw.toDate(); return date.isValid();
    case QMetaType::Double:
    // The whole part counts days from the origin and the fraction is part of a day. For example
    // 1.5 gives the day after the origin at 12:00:00, since 0.5 × 86400000 gives 43200000 ms.
    case QMetaType::LongLong: {
        // A day number counted from 1899-12-30 with the time as fraction.
        const double days = raw.toDouble();
        date = QDate(1899, 12, 30).addDays(qint64(std::floor(days)));
        time = QTime(0, 0).addMSecs(int(std::llround((days - std::floor(days)) * 86400000.0)));
        return date.isValid();
    }
    default: break;
    }
    // Text needs at least ten characters with '-' at positions 4 and 7. A non-digit makes Digits
    // return -1, so the QDate is invalid and the result is false.
    const QString s = raw.toString().trimmed();
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-') return false;
    date = QDate(Digits(s, 0, 4), Digits(s, 5, 2), Digits(s, 8, 2));
    if (!date.isValid()) return false;
    // A time is read only when at least 16 characters follow with a space or 'T' at position 10.
    // Seconds are read only from 19 characters up, so "…T07:30" gives 07:30:00. Bad seconds become
    // 0, and an invalid hour or minute falls back to midnight while the date still counts.
    if (s.size() >= 16 && (s[10] == u' ' || s[10] == u'T')) {
        const int h = Digits(s, 11, 2), m = Digits(s, 14, 2);
        const int sec = s.size() >= 19 ? Digits(s, 17, 2) : 0;
        time = QTime(h, m, sec < 0 ? 0 : sec);
        if (!time.isValid()) time = QTime(0, 0);
    }
    return true;
}

QDateTime ToDateTime(const QVariant& raw)
{
    QDate date;
    QTime time;
    return DateParts(raw, date, time) ? QDateTime(date, time) : QDateTime();
}

// Null stays Null for every kind. Integer columns keep text as it is. Boolean text is true only
// when it is exactly "1". A DateTime that cannot be parsed keeps its raw value.
QVariant Typed(const QVariant& raw, FieldKind kind)
{
    if (raw.isNull()) return {};
    switch (kind) {
    case FieldKind::Integer: return raw.typeId() == QMetaType::QString ? raw : QVariant(raw.toLongLong());
    case FieldKind::Float: return QVariant(raw.toDouble());
    case FieldKind::Boolean: return QVariant(raw.typeId() == QMetaType::QString ? raw.toString() == u"1" : raw.toLongLong() != 0);
    case FieldKind::DateTime: {
        const QDateTime dt = ToDateTime(raw);
        return dt.isValid() ? QVariant(dt) : raw;
    }
    case FieldKind::Text: return raw.typeId() == QMetaType::QString ? raw : QVariant(raw.toString());
    }
    // Reached only by a kind value outside the cases above.
    return raw;
}

QString Text(const QVariant& raw, FieldKind kind)
{
    if (raw.isNull()) return {};
    switch (kind) {
    // Doubles are printed with 15 significant digits, so 0.1 prints as "0.1" and not with its
    // binary tail.
    case FieldKind::Float: return QString::number(raw.toDouble(), 'g', 15);
    case FieldKind::Boolean: return Typed(raw, kind).toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::DateTime: {
        QDate date;
        QTime time;
        if (!DateParts(raw, date, time)) return raw.toString();
        const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
        // A value at exactly midnight prints as the day alone.
        return time == QTime(0, 0) ? day : day + u' ' + time.toString(QStringLiteral("hh:mm:ss"));
    }
    default:
        // A double stored in a column of another kind is printed the same way as in a Float
        // column.
        if (raw.typeId() == QMetaType::Double) return QString::number(raw.toDouble(), 'g', 15);
        return raw.toString();
    }
}

}  // namespace DbValue

// ---- Field

QString Field::FieldName() const { return query_->FieldName(index_); }
FieldKind Field::Kind() const { return query_->Kind(index_); }
QString Field::DisplayLabel() const { return query_->DisplayLabel(index_); }
void Field::SetDisplayLabel(const QString& label) { query_->SetDisplayLabel(index_, label); }
// Comes from the edit buffer while editing or inserting, and otherwise from the row at the cursor
// (CurrentRaw).
QVariant Field::Raw() const { return query_->CurrentRaw(index_); }
QVariant Field::Value() const { return DbValue::Typed(Raw(), Kind()); }
bool Field::AsBoolean() const { return DbValue::Typed(Raw(), FieldKind::Boolean).toBool(); }
QDateTime Field::AsDateTime() const { return DbValue::ToDateTime(Raw()); }
void Field::SetValue(const QVariant& value) { query_->SetCurrentRaw(index_, value); }

// The readers below take the stored cell directly where its type allows, else the raw value.

bool Field::IsNull() const
{
    // StoredRow is -1 for a paged, editing, closed or empty query, and then the raw value decides.
    const int row = query_->StoredRow();
    return row >= 0 ? query_->rows_.IsNull(row, index_) : Raw().isNull();
}

QString Field::AsString() const
{
    // Builds the string straight from the stored UTF-8 bytes when they are available, without
    // going through a QVariant.
    if (const auto utf8 = AsUtf8()) return QString::fromUtf8(utf8->data(), qsizetype(utf8->size()));
    return DbValue::Text(Raw(), Kind());
}

std::optional<std::string_view> Field::AsUtf8() const
{
    const int row = query_->StoredRow();
    // Only a Text field whose cell is stored as text qualifies. An integer in a text column goes
    // through DbValue::Text instead.
    if (row >= 0 && Kind() == FieldKind::Text && query_->rows_.TypeOf(row, index_) == RowStore::Type::Text)
        return query_->rows_.Utf8(row, index_);
    return std::nullopt;
}

double Field::AsFloat() const
{
    const int row = query_->StoredRow();
    if (row >= 0) {
        switch (query_->rows_.TypeOf(row, index_)) {
        case RowStore::Type::Integer: return double(query_->rows_.Integer(row, index_));
        case RowStore::Type::Float: return query_->rows_.Float(row, index_);
        default: break;
        }
    }
    return Raw().toDouble();
}

qint64 Field::AsInteger() const
{
    const int row = query_->StoredRow();
    if (row >= 0) {
        switch (query_->rows_.TypeOf(row, index_)) {
        case RowStore::Type::Integer: return query_->rows_.Integer(row, index_);
        // Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
        case RowStore::Type::Float: return qint64(std::llround(query_->rows_.Float(row, index_)));
        default: break;
        }
    }
    const QVariant raw = Raw();
    if (raw.isNull()) return 0;
    // Text is trimmed and parsed, and text that does not parse throws instead of giving 0. Null
    // gives 0.
    if (raw.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 v = raw.toString().trimmed().toLongLong(&ok);
        if (!ok) throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(raw.toString()));
        return v;
    }
    if (raw.typeId() == QMetaType::Double) return qint64(std::llround(raw.toDouble()));
    return raw.toLongLong();
}

bool Field::AsDateParts(QDate& date, QTime& time) const
{
    const int row = query_->StoredRow();
    if (row >= 0) {
        // Stored dates are decoded by the RowStore. Anything else is parsed from its raw value.
        const RowStore::Type type = query_->rows_.TypeOf(row, index_);
        if (type == RowStore::Type::Date || type == RowStore::Type::DateTime) {
            query_->rows_.DateParts(row, index_, date, time);
            return true;
        }
    }
    return DbValue::DateParts(Raw(), date, time);
}

// ---- Query

QueryPass::QueryPass(const Query& query) : query_(query) { ++query_.passes_; }
QueryPass::~QueryPass() { --query_.passes_; }

Query::Query(Connection* connection, QObject* parent) : QObject(parent), connection_(connection) {}
Query::~Query() = default;

// Throws without a connection, or when the statement returns no columns (a statement that only
// writes). `readOnly_` picks the statement's access.
std::unique_ptr<Statement> Query::Prepare() const
{
    if (!connection_) throw DbError(QStringLiteral("查询没有连接到数据库。"));
    auto st = std::make_unique<Statement>(connection_->Handle(), sql_,
                                          readOnly_ ? Statement::Access::ReadOnly : Statement::Access::ReadWrite);
    if (sqlite3_column_count(st->Handle()) == 0) throw DbError(QStringLiteral("该 SQL 语句不返回记录：%1").arg(sql_));
    return st;
}

// The fields of the statement's columns, with kinds from the declared types or else from the
// loaded values.
void Query::SetFields(sqlite3_stmt* h)
{
    // Kinds of undeclared columns come from the first non-Null value in `rows_`, so the rows must
    // be loaded before this runs. Labels start empty.
    std::vector<FieldDef> fields;
    for (int c = 0; c < sqlite3_column_count(h); ++c) {
        const char* declared = sqlite3_column_decltype(h, c);
        const int storage = declared ? SQLITE_NULL : FirstStorageClass(rows_, c);
        fields.push_back({QString::fromUtf8(sqlite3_column_name(h, c)), KindOfDeclaredType(declared, storage), {}});
    }
    // A repeated column name ("a.zcCode, b.zcCode") becomes "zcCode_1" and so on: every field can
    // be reached by its name, and the first keeps the name as it stands.
    for (size_t c = 1; c < fields.size(); ++c) {
        // Compares case-insensitively with the names before `c`, already renamed. Fields "a", "A",
        // "a_1" become "a", "A_1", "a_1_1": the third one clashes with "A_1".
        auto taken = [&](const QString& name) {
            for (size_t o = 0; o < c; ++o)
                if (fields[o].name.compare(name, Qt::CaseInsensitive) == 0) return true;
            return false;
        };
        if (!taken(fields[c].name)) continue;
        int n = 1;
        while (taken(fields[c].name + u'_' + QString::number(n))) ++n;
        fields[c].name += u'_' + QString::number(n);
    }
    fields_ = std::move(fields);
}

void Query::Open()
{
    // Close throws while a pass is running, so Open cannot reset a query in the middle of
    // ForEachRow.
    Close();
    const auto st = Prepare();
    // OpenByKeys runs only for a grid with a key and ReadKeys counting. When it gives up on a
    // small result, OpenPaged has already reset the statement, so LoadHead starts again from the
    // first row.
    if (gridThreshold_ < 0 || gridKey_.isEmpty() || gridCounting_ != GridCounting::ReadKeys || !OpenByKeys(*st)) {
        const bool whole = LoadHead(*st);
        SetFields(st->Handle());
        if (!whole && gridKey_.isEmpty()) {
            // False means a FirstRowsRead handler closed the query, and the state must not be set
            // back to Browse.
            if (!CountAfterFirstRows(*st)) return;
        } else if (!whole) {
            OpenPaged(*st);
        }
    }
    state_ = State::Browse;
    cursor_ = 0;
    bof_ = true;
    eof_ = IsEmpty();
    emit Reopened();
}

void Query::SetGridMode(int threshold, const QString& keyField, const QStringList& wholeColumns, GridCounting counting)
{
    gridCounting_ = counting;
    gridThreshold_ = threshold;
    gridKey_ = keyField;
    gridWholeColumns_ = wholeColumns;
}

// Loads the result, in grid mode only up to the threshold: true when the result ended there.
bool Query::LoadHead(Statement& statement)
{
    // When the threshold is reached, the row after it has been stepped but not read. The statement
    // is left standing on it for the unkeyed count to go on from. With a threshold of 100, 100
    // rows are read and the 101st step ends the loop.
    RowStore rows;
    rows.Reset(DateColumns(statement.Handle()));
    bool whole = true;
    while (statement.Step()) {
        if (gridThreshold_ >= 0 && rows.RowCount() >= gridThreshold_) {
            whole = false;
            break;
        }
        rows.ReadRow(statement.Handle());
    }
    rows_ = std::move(rows);
    return whole;
}

// Drops the loaded first rows and reads the result as it is needed. On failure the query stays
// closed.
// The keys are read first, in the result's order: the database sorts only them and the columns
// read whole. A result of no more rows than the threshold is then loaded as usual.
bool Query::OpenByKeys(Statement& statement)
{
    // `rows_` is empty here, so SetFields gives undeclared columns the Text kind until
    // KindsFromFirstRows fixes them.
    rows_.Reset(DateColumns(statement.Handle()));
    SetFields(statement.Handle());
    OpenPaged(statement);
    // With a threshold of 500 and 300 keyed rows, the paged rows and fields are dropped, and Open
    // loads the result as usual.
    if (paged_->RowCount() <= gridThreshold_) {
        paged_.reset();
        fields_.clear();
        return false;
    }
    KindsFromFirstRows(statement.Handle());
    return true;
}

// A column without a declared type takes the kind of its first value that is not Null among the
// rows a loaded result holds before it switches to grid mode. Rows are read only until every such
// column has shown a value.
void Query::KindsFromFirstRows(sqlite3_stmt* h)
{
    // Does nothing when every column has a declared type, since the kinds set by OpenByKeys
    // already stand.
    std::vector<int> undeclared;
    for (int c = 0; c < sqlite3_column_count(h); ++c)
        if (!sqlite3_column_decltype(h, c)) undeclared.push_back(c);
    const int head = std::min(gridThreshold_, paged_->RowCount());
    for (int record = 0; record < head && !undeclared.empty(); ++record) {
        rows_.AppendRow(paged_->Row(record));
        // `record` doubles as the row in `rows_`, because it started empty and gains one row per
        // record.
        std::erase_if(undeclared, [&](int c) { return !rows_.IsNull(record, c); });
    }
    if (rows_.RowCount() == 0) return;
    SetFields(h);
    // Once the kinds are known the rows are dropped again: in grid mode values come from `paged_`.
    rows_.Reset(DateColumns(h));
}

void Query::OpenPaged(Statement& statement)
{
    const std::vector<bool> dates = DateColumns(statement.Handle());
    // A keyed result is read again from its start by PagedRows. An unkeyed one keeps its position
    // so the count goes on from the row after the first ones.
    if (!gridKey_.isEmpty()) statement.Reset();
    // A result without a key keeps the rows read so far: its first screen needs no more.
    RowStore head = gridKey_.isEmpty() ? std::move(rows_) : RowStore();
    rows_.Reset(dates);
    std::vector<QString> names;
    for (const FieldDef& f : fields_) names.push_back(f.name);
    try {
        const int key = gridKey_.isEmpty() ? -1 : FindField(gridKey_);
        if (!gridKey_.isEmpty() && key < 0) throw DbError(QStringLiteral("Field '%1' not found").arg(gridKey_));
        std::vector<int> whole;  // keyed: read whole with the keys; else: the numbers, added up as counted
        // The listed whole columns are used only with a key. Without a key every Integer and Float
        // column is added up during the count instead.
        for (const QString& name : gridWholeColumns_)
            if (const int column = FindField(name); column >= 0 && key >= 0) whole.push_back(column);
        for (int column = 0; key < 0 && column < FieldCount(); ++column)
            if (Kind(column) == FieldKind::Integer || Kind(column) == FieldKind::Float) whole.push_back(column);
        paged_ = std::make_unique<PagedRows>(*connection_, statement.Subquery(), gridKey_, key, dates, names, whole,
                                             std::move(head), &statement);
        // Only an unkeyed result can be read again after the database changed, so only it gets the
        // callback.
        if (!paged_->Keyed()) paged_->OnReadAgain([this] { ReadAgain(); });
    } catch (...) {
        // A failed grid open leaves no fields behind, then passes the error on.
        fields_.clear();
        throw;
    }
}

// Counting a large result takes as long as stepping all of it: its first rows are offered
// first (FirstRowsRead). Should the count fail, the query is closed again. False when the query
// was closed while its first rows were shown.
bool Query::CountAfterFirstRows(Statement& statement)
{
    // The query is put in Browse before the signal so handlers can read the first rows while the
    // count has not yet run.
    state_ = State::Browse;
    cursor_ = 0;
    bof_ = true;
    eof_ = false;
    counting_ = true;
    // Closes the query if OpenPaged or a handler throws.
    auto closeOnFailure = qScopeGuard([this] { Close(); });
    emit FirstRowsRead();
    if (state_ == State::Inactive) {
        closeOnFailure.dismiss();
        return false;
    }
    OpenPaged(statement);
    counting_ = false;
    closeOnFailure.dismiss();
    return true;
}

// The rows of an unkeyed result were read again (the database had changed): the cursor stays within
// them, and the grids are told once the read that found the change is over.
void Query::ReadAgain()
{
    // With 120 as cursor and 80 rows now, the cursor becomes 79. With no rows it becomes 0.
    cursor_ = std::max(0, std::min(cursor_, RecordCount() - 1));
    eof_ = bof_ = IsEmpty();
    // The grids read the connection when told: never from inside a step.
    StepWatch::PostCall(this, [this] {
        // The query may have been closed before the posted call runs.
        if (state_ != State::Inactive) emit Reopened();
    });
}

// These assume grid mode, with `paged_` set.
int Query::PagedCount() const { return paged_->RowCount(); }
QVariant Query::PagedValue(int row, int column) const { return paged_->Value(row, column); }
bool Query::PagedIsNull(int row, int column) const { return paged_->IsNull(row, column); }

void Query::ForEachRow(const std::function<void()>& visit)
{
    Close();
    const auto st = Prepare();
    // Holds only the row being visited: each step clears `rows_` and reads one row into it, so the
    // cursor stays 0. Undeclared kinds come from the first row.
    rows_.Reset(DateColumns(st->Handle()), false);
    // The guard is declared before the pass, so the pass ends first and Close then runs with no
    // pass counted. This happens on an exception from `visit` too.
    const auto close = qScopeGuard([this] { Close(); });
    const QueryPass pass(*this);
    while (st->Step()) {
        rows_.ClearRows();
        rows_.ReadRow(st->Handle());
        if (fields_.empty()) SetFields(st->Handle());
        state_ = State::Browse;
        cursor_ = 0;
        bof_ = eof_ = false;
        visit();
    }
}

void Query::Close()
{
    if (passes_ > 0 && state_ != State::Inactive) throw DbError(QStringLiteral("数据正在使用中，不能关闭或重新打开数据集。"));
    // Inside a look at a step the statement being stepped may be this query's own.
    if (state_ != State::Inactive && connection_) StepWatch::RefuseReentry(*connection_);
    // The cached insert statement and the counting flag are cleared even when the query is already
    // closed.
    insertStatement_.reset();
    counting_ = false;
    if (state_ == State::Inactive) return;
    state_ = State::Inactive;
    rows_.Reset({});
    paged_.reset();
    fields_.clear();
    editBuffer_.clear();
    cursor_ = 0;
    eof_ = bof_ = true;
    emit Reopened();
}

void Query::MoveTo(int row)
{
    // A pending edit is posted before moving. If it throws, the cursor stays where it was.
    if (state_ == State::Edit || state_ == State::Insert) Post();
    const int last = RecordCount() - 1;
    // With 10 rows, MoveTo(12) puts the cursor on 9 with eof set, and MoveTo(-3) puts it on 0 with
    // bof set. CursorMoved is emitted only when the row changes.
    const int target = row < 0 ? 0 : (row > last ? std::max(last, 0) : row);
    bof_ = IsEmpty() || (row <= 0);
    eof_ = IsEmpty() || (row > last);
    if (target != cursor_) {
        cursor_ = target;
        emit CursorMoved(cursor_);
    }
}

void Query::First() { MoveTo(0); bof_ = true; eof_ = IsEmpty(); }
// MoveTo on the last row leaves eof false, so it is set here.
void Query::Last() { MoveTo(RecordCount() - 1); eof_ = true; bof_ = IsEmpty(); }

void Query::Next()
{
    // At the last record the cursor stays put, but a pending edit is still posted and eof is set.
    if (cursor_ + 1 >= RecordCount()) {
        if (state_ == State::Edit || state_ == State::Insert) Post();
        eof_ = true;
        return;
    }
    MoveTo(cursor_ + 1);
    bof_ = false;
}

void Query::Prior()
{
    if (cursor_ <= 0) {
        if (state_ == State::Edit || state_ == State::Insert) Post();
        bof_ = true;
        return;
    }
    MoveTo(cursor_ - 1);
    eof_ = false;
}

Field Query::Fields(int index)
{
    if (index < 0 || index >= FieldCount()) throw DbError(QStringLiteral("列序号 %1 超出范围").arg(index));
    return Field(this, index);
}

// Returns the first case-insensitive match, or -1.
int Query::FindField(const QString& name) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

Field Query::FieldByName(const QString& name)
{
    const int index = FindField(name);
    if (index < 0) throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(this, index);
}

QString Query::DisplayLabel(int index) const
{
    // No range check: the caller must pass a valid index.
    const FieldDef& f = fields_[size_t(index)];
    return f.label.isEmpty() ? f.name : f.label;
}

QVariant Query::Value(int row, int column) const { return DbValue::Typed(RawValue(row, column), Kind(column)); }
QString Query::Text(int row, int column) const { return DbValue::Text(RawValue(row, column), Kind(column)); }

void Query::RequireRow() const
{
    if (state_ == State::Inactive) throw DbError(QStringLiteral("数据集未打开。"));
    if (IsEmpty()) throw DbError(QStringLiteral("数据集为空，没有当前记录。"));
}

// Grid mode without a key reads its rows from a copy of the result: a row written in place could
// be neither shown again nor found again, so none is.
bool Query::Unkeyed() const { return paged_ && !paged_->Keyed(); }

// A row number into `rows_` only for a loaded, non-empty query in Browse. In every other case it
// is -1.
int Query::StoredRow() const { return state_ == State::Browse && !IsEmpty() && !paged_ ? cursor_ : -1; }

QVariant Query::CurrentRaw(int column) const
{
    // The buffer is indexed by column, and Append or Edit size it to the fields.
    if (state_ == State::Edit || state_ == State::Insert) return editBuffer_[size_t(column)];
    if (IsEmpty() || state_ == State::Inactive) return {};
    return RawValue(cursor_, column);
}

void Query::SetCurrentRaw(int column, const QVariant& value)
{
    if (state_ != State::Edit && state_ != State::Insert)
        throw DbError(QStringLiteral("数据集不在编辑状态。"));
    editBuffer_[size_t(column)] = value;
    // Only flagged columns are written by Post.
    modified_[size_t(column)] = true;
}

void Query::Append()
{
    if (state_ == State::Inactive) throw DbError(QStringLiteral("数据集未打开。"));
    // Appended rows live in `rows_`, which grid mode does not show.
    if (paged_) throw DbError(QStringLiteral("数据集在网格模式下不能追加行。"));
    if (state_ == State::Edit || state_ == State::Insert) Post();
    editBuffer_.assign(fields_.size(), QVariant());
    modified_.assign(fields_.size(), false);
    // The blank row is shown at once. Cancel removes it again, and Post fills it in.
    rows_.AppendRow(editBuffer_);
    cursor_ = RecordCount() - 1;
    state_ = State::Insert;
    eof_ = bof_ = false;
    emit RowInserted(cursor_);
    emit CursorMoved(cursor_);
}

void Query::Edit()
{
    if (state_ == State::Edit || state_ == State::Insert) return;
    RequireRow();
    if (Unkeyed()) throw DbError(QStringLiteral("该结果不能修改行。"));
    // The buffer starts as a copy of the current row, and nothing is flagged as modified.
    editBuffer_ = paged_ ? paged_->Row(cursor_) : rows_.Row(cursor_);
    modified_.assign(fields_.size(), false);
    state_ = State::Edit;
}

void Query::Cancel()
{
    if (state_ == State::Insert) {
        const int row = cursor_;
        rows_.RemoveRow(row);
        state_ = State::Browse;
        cursor_ = std::max(0, std::min(cursor_, RecordCount() - 1));
        eof_ = bof_ = IsEmpty();
        emit RowRemoved(row);
    } else if (state_ == State::Edit) {
        state_ = State::Browse;
        // The buffer is just dropped, and RowChanged lets views redraw the stored values.
        emit RowChanged(cursor_);
    }
}

QString Query::UpdateTable() const
{
    // Takes the identifier after the first `from`, allowing for an opening bracket. "select * from
    // [Stock] s" gives Stock.
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+\\[?([A-Za-z_][A-Za-z0-9_]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sql_);
    if (!m.hasMatch()) throw DbError(QStringLiteral("无法确定要更新的表。"));
    return m.captured(1);
}

int Query::KeyColumn() const
{
    // Updates and deletes find their row by this column alone.
    const int key = FindField(QStringLiteral("ID"));
    if (key < 0) throw DbError(QStringLiteral("数据集没有 ID 列，不能更新。"));
    return key;
}

void Query::PostInsert(const QString& table)
{
    QStringList names, marks;
    std::vector<QVariant> values;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!modified_[i]) continue;
        names << fields_[i].name;
        marks << QStringLiteral("?");
        values.push_back(editBuffer_[i]);
    }
    // With no modified column the insert uses the table's defaults.
    const QString sql = names.isEmpty()
        ? QStringLiteral("insert into %1 default values").arg(table)
        : QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(u','), marks.join(u','));
    sqlite3* db = connection_->Handle();
    // The cached statement is reused only while the SQL text and the database handle are both
    // unchanged.
    if (!insertStatement_ || insertSql_ != sql || insertStatement_->Database() != db) {
        insertStatement_.reset();
        insertStatement_ = std::make_unique<Statement>(db, sql);
        insertSql_ = sql;
    }
    Statement& st = *insertStatement_;
    st.Reset();
    for (size_t i = 0; i < values.size(); ++i) st.Bind(int(i) + 1, values[i]);
    st.Step();
    st.Reset();
    const int key = FindField(QStringLiteral("ID"));
    // An ID left Null is filled with the new rowid, so the row that Post stores carries its key.
    if (key >= 0 && editBuffer_[size_t(key)].isNull())
        editBuffer_[size_t(key)] = QVariant(qint64(connection_->LastInsertRowId()));
}

void Query::PostEdit(const QString& table)
{
    const int key = KeyColumn();
    QStringList sets;
    std::vector<QVariant> values;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!modified_[i]) continue;
        sets << fields_[i].name + QStringLiteral("=?");
        values.push_back(editBuffer_[i]);
    }
    // With nothing modified no statement runs.
    if (sets.isEmpty()) return;
    Statement st(connection_->Handle(), QStringLiteral("update %1 set %2 where ID=?").arg(table, sets.join(u',')));
    int index = 1;
    for (const auto& v : values) st.Bind(index++, v);
    // The key comes from the stored row and not from the buffer, so an edited ID still finds the
    // original row.
    st.Bind(index, RawValue(cursor_, key));
    st.Step();
}

void Query::Post()
{
    if (state_ != State::Edit && state_ != State::Insert) return;
    // UpdateTable throws before anything is written, and the query then stays in its edit state.
    const QString table = UpdateTable();
    if (state_ == State::Insert)
        PostInsert(table);
    else
        PostEdit(table);
    // A paged row cannot be stored in place, so its windows are dropped and read again.
    if (paged_)
        paged_->Forget();  // read again from the database
    else
        rows_.SetRow(cursor_, editBuffer_);
    state_ = State::Browse;
    emit RowChanged(cursor_);
}

void Query::Delete()
{
    // An inserted row is not in the database yet, so deleting it only cancels it.
    if (state_ == State::Insert) {
        Cancel();
        return;
    }
    RequireRow();
    if (Unkeyed()) throw DbError(QStringLiteral("该结果不能删除行。"));
    // Any edit in progress is discarded.
    state_ = State::Browse;
    const int key = KeyColumn();
    Statement st(connection_->Handle(), QStringLiteral("delete from %1 where ID=?").arg(UpdateTable()));
    st.Bind(1, RawValue(cursor_, key));
    st.Step();
    const int row = cursor_;
    if (paged_)
        paged_->RemoveRow(row);
    else
        rows_.RemoveRow(row);
    // The cursor keeps its index and so moves to the next row. If the last row went, it steps back
    // one: with 5 rows, deleting row 4 leaves the cursor on 3.
    if (cursor_ >= RecordCount()) cursor_ = std::max(0, RecordCount() - 1);
    eof_ = IsEmpty();
    bof_ = IsEmpty();
    emit RowRemoved(row);
}
