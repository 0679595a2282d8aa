#pragma once
#include "GridColumn.h"
#include "RowOrder.h"
#include <QAbstractTableModel>
#include <QPointer>
#include <functional>
#include <vector>

class Query;
class QItemSelectionModel;

// A table model over a Query for the data grid: one model column per grid column, one model row
// per query row that passes the value filters, in the sort order. Cells are read from the query
// only when asked (nothing is copied at load). With a selection model attached, the query's cursor
// and the view's focused row move together: moving the cursor focuses its row, focusing a row
// moves the cursor. Sorting and filtering keep the selected and the focused records where they
// stay visible. In the query's grid mode the same holds over rows read as they are shown.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { FieldKindRole = Qt::UserRole + 1, MaxLengthRole, FieldNameRole };

    explicit QueryModel(QObject* parent = nullptr);

    void SetQuery(Query* query);
    Query* GetQuery() const { return query_; }
    void AttachSelectionModel(QItemSelectionModel* selection);

    int AddColumn(const GridColumn& column);
    int ColumnByName(const QString& name) const;  // -1 when there is none
    int ColumnCount() const { return int(columns_.size()); }
    const GridColumn& Column(int column) const { return columns_[size_t(column)]; }
    // Changes a column's settings; the header and the cells are repainted.
    void UpdateColumn(int column, const std::function<void(GridColumn&)>& change);
    QString Caption(int column) const;
    const std::vector<GridColumn>& Columns() const { return columns_; }

    void SetEditable(bool editable) { editable_ = editable; }
    bool Editable() const { return editable_; }

    int RecordRow(int row) const { return order_[size_t(row)]; }
    int DisplayRow(int record) const;  // -1 when a filter hides the record
    const std::vector<int>& Rows() const { return order_; }

    bool UpdatingRows() const { return updatingRows_; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void ClearSort();
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    void SetValueFilter(int column, const QString& text);
    void ClearValueFilter(int column);
    void ClearValueFilters();
    const RowOrder::Filters& ValueFilters() const { return filters_; }
    // The distinct filter texts of a column over all loaded rows, in the column's sort order.
    QStringList DistinctValues(int column) const;

    QList<int> SelectedRecordRows() const;  // ascending query rows
    void SelectAll();
    int FocusedRecordRow() const;  // -1 when no row is focused
    void FocusRecordRow(int record);

    // Grid mode: reads the values of `count` rows shown from `first` on in one go.
    void FetchRows(int first, int count) const;
    QString CellText(int record, int column) const;
    QVariant ExportValue(int record, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // After the rows were sorted or filtered, or reloaded, added or removed (renumbered = true:
    // a record row may now stand for another record).
    void RowsRebuilt(bool renumbered);
    void FiltersChanged();

private:
    void Reload();
    void ResolveFields();
    void Rebuild();
    std::vector<int> BuildOrder() const;
    void SetOrder(std::vector<int> order);
    std::vector<char> SelectionMarks() const;
    void Restore(const std::vector<char>& selected, int focusedRecord);
    void FocusCursor();
    void FocusDisplayRow(int row, bool clearSelection);
    void MoveCursor(int record);
    void OnCurrentRowChanged(const QModelIndex& current);
    void OnRowChanged(int record);
    void OnRowInserted(int record);
    void OnRowRemoved(int record);
    void WriteCell(int record, const GridColumn& column, const QVariant& value);
    QStringList PagedDistinctValues(const GridColumn& column) const;
    void FetchAround(int row) const;
    QVariant CellData(const QModelIndex& index, int role) const;

    Query* query_ = nullptr;
    QPointer<QItemSelectionModel> selection_;
    std::vector<GridColumn> columns_;
    std::vector<int> order_;     // display row -> query row
    std::vector<int> position_;  // query row -> display row, -1 when hidden
    RowOrder::Filters filters_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    mutable TextRanks sortRanks_;  // the sort column's texts in order, kept from one sort to the next
    bool editable_ = false;
    bool movingCursor_ = false;   // the view moves the cursor: its echo is not followed
    bool focusingCursor_ = false; // the cursor moves the view: its echo is not followed
    bool updatingRows_ = false;   // a row is being added or removed
};
