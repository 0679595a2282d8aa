#include "QueryModel.h"
#include "GridCell.h"
#include "platform/db/DbError.h"
#include "platform/db/PagedRows.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include <QItemSelectionModel>
#include <QLocale>
#include <QSet>
#include <algorithm>

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryModel::SetQuery(Query* query)
{
    if (query_) disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    if (query_) {
        connect(query_, &Query::FirstRowsRead, this, &QueryModel::Reload);
        connect(query_, &Query::Reopened, this, &QueryModel::Reload);
        connect(query_, &Query::CursorMoved, this, [this] {
            if (!movingCursor_) FocusCursor();
        });
        connect(query_, &Query::RowChanged, this, &QueryModel::OnRowChanged);
        connect(query_, &Query::RowInserted, this, &QueryModel::OnRowInserted);
        connect(query_, &Query::RowRemoved, this, &QueryModel::OnRowRemoved);
        connect(query_, &QObject::destroyed, this, [this] {
            query_ = nullptr;
            Reload();
        });
    }
    Reload();
}

void QueryModel::AttachSelectionModel(QItemSelectionModel* selection)
{
    selection_ = selection;
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { OnCurrentRowChanged(current); });
    FocusCursor();
}

int QueryModel::AddColumn(const GridColumn& column)
{
    const int index = int(columns_.size());
    beginInsertColumns({}, index, index);
    columns_.push_back(column);
    columns_.back().field = query_ && query_->Active() ? query_->FindField(column.fieldName) : -1;
    endInsertColumns();
    if (index == 0) FocusCursor();  // rows have cells to focus from the first column on
    return index;
}

int QueryModel::ColumnByName(const QString& name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

void QueryModel::UpdateColumn(int column, const std::function<void(GridColumn&)>& change)
{
    change(columns_[size_t(column)]);
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (!order_.empty()) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

QString QueryModel::Caption(int column) const
{
    const GridColumn& c = Column(column);
    if (!c.caption.isEmpty()) return c.caption;
    if (c.field >= 0) return query_->DisplayLabel(c.field);
    return c.fieldName;
}

int QueryModel::DisplayRow(int record) const
{
    if (record < 0 || record >= int(position_.size())) return -1;
    return position_[size_t(record)];
}

// ---- loading and row order

void QueryModel::ResolveFields()
{
    const bool open = query_ && query_->Active();
    for (GridColumn& c : columns_) c.field = open ? query_->FindField(c.fieldName) : -1;
}

std::vector<int> QueryModel::BuildOrder() const
{
    if (!query_ || !query_->Active()) return {};
    std::vector<int> rows = RowOrder::Filtered(*query_, columns_, filters_);
    if (sortColumn_ >= 0) RowOrder::Sort(rows, *query_, Column(sortColumn_), sortOrder_, &sortRanks_);
    return rows;
}

void QueryModel::SetOrder(std::vector<int> order)
{
    order_ = std::move(order);
    position_.assign(query_ && query_->Active() ? size_t(query_->RecordCount()) : 0, -1);
    for (size_t row = 0; row < order_.size(); ++row) position_[size_t(order_[row])] = int(row);
}

// A large list takes a moment to filter and sort: the hour-glass shows meanwhile.
void QueryModel::Reload()
{
    HourGlass wait;
    beginResetModel();
    ResolveFields();
    SetOrder(BuildOrder());
    endResetModel();
    FocusCursor();
    emit RowsRebuilt(true);
}

// Re-sorts or re-filters the loaded rows; the selection and the focus stay on their records.
void QueryModel::Rebuild()
{
    HourGlass wait;
    const std::vector<char> selected = SelectionMarks();
    const int focused = FocusedRecordRow();
    beginResetModel();
    SetOrder(BuildOrder());
    endResetModel();
    Restore(selected, focused);
    emit RowsRebuilt(false);
}

void QueryModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount()) return;
    if (column != sortColumn_) sortRanks_.Clear();
    sortColumn_ = column;
    sortOrder_ = order;
    Rebuild();
}

void QueryModel::ClearSort()
{
    sortColumn_ = -1;
    sortRanks_.Clear();
    Rebuild();
}

void QueryModel::SetValueFilter(int column, const QString& text)
{
    filters_[column] = text;
    Rebuild();
    emit FiltersChanged();
}

void QueryModel::ClearValueFilter(int column)
{
    if (filters_.erase(column) == 0) return;
    Rebuild();
    emit FiltersChanged();
}

void QueryModel::ClearValueFilters()
{
    if (filters_.empty()) return;
    filters_.clear();
    Rebuild();
    emit FiltersChanged();
}

QStringList QueryModel::DistinctValues(int column) const
{
    if (!query_ || !query_->Active()) return {};
    HourGlass wait;
    const GridColumn& c = Column(column);
    if (query_->GridMode()) return PagedDistinctValues(c);
    QSet<QString> seen;
    std::vector<int> firsts;
    for (int record = 0; record < query_->RecordCount(); ++record) {
        const QString text = GridCell::FilterText(*query_, c, record);
        if (seen.contains(text)) continue;
        seen.insert(text);
        firsts.push_back(record);
    }
    RowOrder::Sort(firsts, *query_, c, Qt::AscendingOrder);
    QStringList values;
    for (const int record : firsts) values << GridCell::FilterText(*query_, c, record);
    return values;
}

// In grid mode the database gives the column's different values; their texts are listed once each,
// in the column's sort order as in memory.
QStringList QueryModel::PagedDistinctValues(const GridColumn& c) const
{
    if (c.field < 0) return {QString()};
    const std::vector<QVariant> raws = query_->Paged()->DistinctValues(c.field);
    const FieldKind kind = query_->Kind(c.field);
    QSet<QString> seen;
    std::vector<int> firsts;
    for (size_t i = 0; i < raws.size(); ++i) {
        const QString text = GridCell::FilterTextOf(raws[i], kind, c);
        if (seen.contains(text)) continue;
        seen.insert(text);
        firsts.push_back(int(i));
    }
    RowOrder::SortByValues(firsts, [&](int i) { return raws[size_t(i)]; }, kind, c, Qt::AscendingOrder);
    QStringList values;
    for (const int i : firsts) values << GridCell::FilterTextOf(raws[size_t(i)], kind, c);
    return values;
}

// ---- selection and focus

std::vector<char> QueryModel::SelectionMarks() const
{
    std::vector<char> marks(position_.size(), 0);
    if (!selection_) return marks;
    for (const QItemSelectionRange& range : selection_->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) marks[size_t(order_[size_t(row)])] = 1;
    return marks;
}

QList<int> QueryModel::SelectedRecordRows() const
{
    const std::vector<char> marks = SelectionMarks();
    QList<int> rows;
    for (size_t record = 0; record < marks.size(); ++record)
        if (marks[record]) rows << int(record);
    return rows;
}

void QueryModel::SelectAll()
{
    if (!selection_ || order_.empty() || columns_.empty()) return;
    selection_->select(QItemSelection(index(0, 0), index(rowCount() - 1, columnCount() - 1)),
                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int QueryModel::FocusedRecordRow() const
{
    if (!selection_ || !selection_->currentIndex().isValid()) return -1;
    return RecordRow(selection_->currentIndex().row());
}

void QueryModel::FocusRecordRow(int record)
{
    const int row = DisplayRow(record);
    if (row < 0) return;
    FocusDisplayRow(row, true);
    MoveCursor(record);
}

// Selects again the records that were selected and are still shown (one range per run of
// adjacent rows), and focuses the record that had the focus, else the first row.
void QueryModel::Restore(const std::vector<char>& selected, int focusedRecord)
{
    if (!selection_ || order_.empty() || columns_.empty()) return;
    QItemSelection ranges;
    for (size_t row = 0; row < order_.size();) {
        if (!selected[size_t(order_[row])]) {
            ++row;
            continue;
        }
        size_t end = row;
        while (end + 1 < order_.size() && selected[size_t(order_[end + 1])]) ++end;
        ranges.append(QItemSelectionRange(index(int(row), 0), index(int(end), columnCount() - 1)));
        row = end + 1;
    }
    selection_->select(ranges, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const int row = DisplayRow(focusedRecord);
    FocusDisplayRow(row < 0 ? 0 : row, false);
    MoveCursor(RecordRow(row < 0 ? 0 : row));
}

void QueryModel::FocusDisplayRow(int row, bool clearSelection)
{
    if (!selection_ || columns_.empty()) return;
    // The focus goes to a shown cell: a view neither draws nor scrolls to a cell of a hidden column.
    const QModelIndex current = selection_->currentIndex();
    int column = current.isValid() ? current.column() : 0;
    const auto shown = std::find_if(columns_.begin(), columns_.end(), [](const GridColumn& c) { return c.visible; });
    if (!columns_[size_t(column)].visible && shown != columns_.end()) column = int(shown - columns_.begin());
    const auto command = clearSelection ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                        : QItemSelectionModel::Select | QItemSelectionModel::Rows;
    focusingCursor_ = true;
    selection_->setCurrentIndex(index(row, column), command);
    focusingCursor_ = false;
}

// The query's cursor moved (or the rows changed): its row becomes the focused and only selected
// row. A cursor on a row the filter hides moves to the first row shown.
void QueryModel::FocusCursor()
{
    if (!selection_ || columns_.empty()) return;
    if (order_.empty()) {
        selection_->clear();
        return;
    }
    const int row = DisplayRow(query_->Cursor());
    if (row < 0) {
        MoveCursor(order_.front());
        FocusDisplayRow(0, true);
        return;
    }
    if (FocusedRecordRow() != query_->Cursor()) FocusDisplayRow(row, true);
}

// Moves the query's cursor without following the echo; a failing post of pending edits shows its
// message and the focus returns to the cursor's row.
void QueryModel::MoveCursor(int record)
{
    if (!query_ || !query_->Active() || query_->Cursor() == record) return;
    movingCursor_ = true;
    const bool moved = Guarded([&] { query_->MoveTo(record); });
    movingCursor_ = false;
    if (!moved) QMetaObject::invokeMethod(this, [this] { FocusCursor(); }, Qt::QueuedConnection);
}

void QueryModel::OnCurrentRowChanged(const QModelIndex& current)
{
    if (focusingCursor_ || updatingRows_ || !current.isValid()) return;
    MoveCursor(RecordRow(current.row()));
}

// ---- following the query's own changes

void QueryModel::OnRowChanged(int record)
{
    const int row = DisplayRow(record);
    if (row >= 0 && !columns_.empty()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// A new record is shown whatever the filters say, at its record position when the rows are not
// sorted, else at the end.
void QueryModel::OnRowInserted(int record)
{
    std::vector<int> order = order_;
    for (int& r : order)
        if (r >= record) ++r;
    const auto at = sortColumn_ >= 0 ? order.end() : std::lower_bound(order.begin(), order.end(), record);
    const int row = int(at - order.begin());
    order.insert(at, record);
    updatingRows_ = true;
    beginInsertRows({}, row, row);
    SetOrder(std::move(order));
    endInsertRows();
    updatingRows_ = false;
    emit RowsRebuilt(true);
}

// The selection model moves the focus off a removed row while the rows are still numbered the old
// way; the focus is only followed once the rows are renumbered.
void QueryModel::OnRowRemoved(int record)
{
    const int row = DisplayRow(record);
    std::vector<int> order = order_;
    if (row >= 0) order.erase(order.begin() + row);
    for (int& r : order)
        if (r > record) --r;
    updatingRows_ = true;
    if (row >= 0) beginRemoveRows({}, row, row);
    SetOrder(std::move(order));
    if (row >= 0) endRemoveRows();
    updatingRows_ = false;
    FocusCursor();
    emit RowsRebuilt(true);
}

// ---- cells

QString QueryModel::CellText(int record, int column) const { return GridCell::Text(*query_, Column(column), record); }

QVariant QueryModel::ExportValue(int record, int column) const
{
    return GridCell::ExportValue(*query_, Column(column), record);
}

int QueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(order_.size()); }
int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount(); }

// Grid mode reads the rows around a row shown that is not in memory in one go, in display order:
// a screen of sorted rows comes from one read.
void QueryModel::FetchAround(int row) const
{
    constexpr int Before = 64, After = 192;
    if (query_->Paged()->Holds(RecordRow(row))) return;
    std::vector<int> records;
    for (int r = std::max(0, row - Before); r < std::min(rowCount(), row + After); ++r) records.push_back(RecordRow(r));
    query_->Paged()->Fetch(std::move(records));
}

void QueryModel::FetchRows(int first, int count) const
{
    if (!query_ || !query_->GridMode()) return;
    std::vector<int> records;
    for (int r = std::max(0, first); r < std::min(rowCount(), first + count); ++r) records.push_back(RecordRow(r));
    query_->Paged()->Fetch(std::move(records));
}

// In grid mode a cell is read from the database as it is painted: a failing read paints an empty
// cell rather than leaving the paint event with an exception.
QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (!query_->GridMode()) return CellData(index, role);
    try {
        if (Column(index.column()).field >= 0) FetchAround(index.row());
        return CellData(index, role);
    } catch (const std::exception&) {
        return {};
    }
}

QVariant QueryModel::CellData(const QModelIndex& index, int role) const
{
    const GridColumn& c = Column(index.column());
    const int record = RecordRow(index.row());
    const FieldKind kind = c.field >= 0 ? query_->Kind(c.field) : FieldKind::Text;
    switch (role) {
    case Qt::DisplayRole:
        return CellText(record, index.column());
    case Qt::EditRole: {
        if (c.field < 0) return {};
        const QVariant raw = query_->RawValue(record, c.field);
        return raw.isNull() ? QString() : DbValue::Text(raw, kind);
    }
    case Qt::CheckStateRole:
        if (kind != FieldKind::Boolean || c.field < 0 || query_->IsNull(record, c.field)) return {};
        return query_->Value(record, c.field).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return int(GridCell::IsNumeric(kind) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    case FieldKindRole:
        return int(kind);
    case MaxLengthRole:
        return c.maxLength;
    case FieldNameRole: return c.fieldName;
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount()) return {};
    if (role == Qt::DisplayRole) return Caption(section);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& c = Column(index.column());
    if (editable_ && c.field >= 0) {
        const FieldKind kind = query_->Kind(c.field);
        if (kind == FieldKind::Text || GridCell::IsNumeric(kind)) f |= Qt::ItemIsEditable;
    }
    return f;
}

namespace {

// The editor's text as a value of the field's kind: empty is Null, numbers take "." as the point.
QVariant EditedValue(const QString& text, FieldKind kind)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    bool ok = true;
    QVariant value;
    if (kind == FieldKind::Integer)
        value = t.toLongLong(&ok);
    else if (kind == FieldKind::Float)
        value = QLocale::c().toDouble(t, &ok);
    else
        return text;
    if (!ok) throw DbError(QStringLiteral("“%1”不是有效的数值。").arg(t));
    return value;
}

}  // namespace

// Writes an edited cell back through the query at once (Edit, SetValue, Post); a failing post
// shows its message and the row keeps its stored values.
bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const GridColumn& c = Column(index.column());
    const int record = RecordRow(index.row());
    return Guarded([&] { WriteCell(record, c, value); });
}

void QueryModel::WriteCell(int record, const GridColumn& column, const QVariant& value)
{
    QVariant typed = EditedValue(value.toString(), query_->Kind(column.field));
    if (column.storedValue && typed.typeId() == QMetaType::Double) typed = column.storedValue(typed.toDouble());
    MoveCursor(record);
    if (query_->Cursor() != record) return;
    const bool inserting = query_->GetState() == Query::State::Insert;
    query_->Edit();
    Field field = query_->Fields(column.field);
    const QVariant before = field.Value();
    field.SetValue(typed);
    try {
        query_->Post();
    } catch (...) {
        // A new row stays unposted with its other cells; an edited row gets its stored values back.
        if (inserting)
            field.SetValue(before);
        else
            query_->Cancel();
        throw;
    }
}
