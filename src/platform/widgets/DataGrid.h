#pragma once
#include "GridColumn.h"
#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>

class ColumnChooser;
class FilterPanel;
class GridFooter;
class GridHeader;
class QKeyEvent;
class QMenu;
class Query;
class QueryModel;
class QTableView;
class ValueFilterPopup;

// The one data grid of the program, over a Query: named columns bound to fields (some hidden,
// the user shows and hides the others in the column chooser), display formats, whole-row focus
// kept in step with the query's cursor, multi-row selection, sorting by a header click, value
// filters from a drop-down in the header with the filter always shown in a panel below, a footer
// of counts and sums, alternating row colours, and an export of every row that passes the filter.
// Sorting and filtering happen in memory over the loaded rows; the query keeps its own order.
// Columns are addressed by their names (case-insensitive); an unknown name throws.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void SetQuery(Query* query);
    Query* GetQuery() const;
    QTableView* View() const { return view_; }
    QueryModel* Model() const { return model_; }

    // ---- columns
    // An empty caption shows the field's display label.
    int AddColumn(const QString& name, const QString& fieldName, const QString& caption = {}, bool visible = true,
                  int width = 100);
    int ColumnByName(const QString& name) const;  // -1 when there is none
    int ColumnCount() const;
    QString ColumnName(int column) const;
    QString ColumnFieldName(const QString& name) const;
    QString ColumnCaption(const QString& name) const;
    const GridColumn& Column(const QString& name) const;  // field, shown, filterable, summary kind
    void SetColumnCaption(const QString& name, const QString& caption);
    void SetColumnVisible(const QString& name, bool visible);
    bool ColumnVisible(const QString& name) const;
    void SetColumnInChooser(const QString& name, bool inChooser);  // false: hidden from the chooser
    void SetColumnMaxLength(const QString& name, int maxLength);  // the editor takes no more characters
    void SetColumnFilterable(const QString& name, bool filterable);
    void SetColumnWidth(const QString& name, int width);
    // With the columns sharing the grid's width: the column never gets narrower than this, and the
    // grid scrolls sideways when the least widths do not fit.
    void SetColumnMinWidth(const QString& name, int width);
    // A Delphi number format (",0.00;-,0.00") for number columns, a Delphi date format
    // ("yyyy-mm-dd") for date columns.
    void SetColumnFormat(const QString& name, const QString& format);
    // Makes an editable number column a money column: a typed value is stored as rounding gives it.
    void SetColumnMoney(const QString& name, double (*rounding)(double));
    void SetSummary(const QString& name, SummaryKind kind, const QString& format);
    QString FooterText(const QString& name) const;
    QString ShownFooterText(const QString& name) const;  // as drawn: elided with "…" when too wide
    int FooterNeededWidth(const QString& name) const;    // the column's width that shows it whole
    ColumnChooser* ShowColumnChooser();  // non-modal; closes itself

    // ---- look and behaviour
    void SetEditable(bool editable);  // text and number cells write back through the query
    void SetRowColors(const QColor& even, const QColor& odd);  // rows 0, 2, ... and 1, 3, ...
    void SetRowHeight(int pixels);
    void SetHeaderHeight(int pixels);
    void SetFooterVisible(bool visible);
    // Off: no filter buttons in the header and no filter panel (grids without column filtering).
    void SetColumnFiltering(bool enabled);
    bool ColumnFiltering() const { return filtering_; }
    // Off: the headers have no filter buttons and the filter panel offers the value filters.
    void SetHeaderFilterButtons(bool on);
    FilterPanel* GetFilterPanel() const { return filterPanel_; }
    // On: a right click on the footer offers the summary kinds of the column under it.
    void SetFooterMenu(bool on) { footerMenu_ = on; }
    void FillFooterMenu(QMenu& menu, int column);
    // The shown columns share the grid's width in the ratio of their widths, none below its least
    // width; a column may keep a width of its own outside the sharing (SetKeptWidth). A column
    // whose border the user drags keeps the width it is given, and the others share the rest.
    void SetAutoWidth(bool fit);
    void SetKeptWidth(const QString& name, int width);  // a shared-width grid's column of fixed width
    void BestFit();               // each visible column as wide as its content and its footer

    // ---- sorting and filtering
    void SortBy(const QString& name, Qt::SortOrder order = Qt::AscendingOrder);
    void ClearSort();
    void SetValueFilter(const QString& name, const QString& value);
    void ClearValueFilter(const QString& name);
    void ClearFilters();
    QStringList DistinctValues(const QString& name) const;
    QString FilterText() const;  // "[资产名称] = 桌子", filters joined by " and "; empty without one
    ValueFilterPopup* ShowValueFilter(const QString& name);

    // ---- rows: "rows" count the rows shown, "record rows" are rows of the query
    int RowCount() const;
    int RecordRow(int row) const;
    int FocusedRecordRow() const;  // -1 when no row is focused
    void FocusRecordRow(int recordRow);  // also moves the query's cursor
    void SelectAll();  // every row shown
    void ClearSelection();
    QList<int> SelectedRecordRows() const;  // in the query's order; never a row hidden by a filter

    // ---- export: the rows that pass the filter, in display order, the visible columns in
    // on-screen order, values typed (numbers as double, dates as QDate/QDateTime, Booleans, text)
    QList<int> ExportColumns() const;
    QStringList ExportCaptions() const;
    int ExportWidth(int column) const;  // the column's width in pixels
    // The Excel number format of a number column with a display format ("#,##0.00" for
    // ",0.00;-,0.00"); empty for the others.
    QString ExportNumberFormat(int column) const;
    void SetColumnExportAsNumber(const QString& name, bool asNumber);
    void SetColumnNoDateEmpty(const QString& name);  // 1900-01-01 stands for no date: shown empty
    QVariant ExportValue(int row, int column) const;
    void ForEachExportRow(const std::function<void(const QVariantList&)>& write) const;

signals:
    void FocusedRowChanged(int recordRow);  // -1 when no row is focused
    void DoubleClicked(int recordRow);
    void ContextMenuRequested(const QPoint& globalPos);

private:
    int Require(const QString& name) const;
    void ApplyColumn(int column);
    void HeaderClicked(int column);
    void HeaderMenu(const QPoint& pos);
    void ShowFilterFor(int column);
    void UpdateFilterPanel();
    void UpdateSortIndicator();
    void FollowFocus(bool renumbered);
    void ShowFocusedRow();
    void FitFooter(int column);
    void FitToWidth();
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool JumpToEnd(const QKeyEvent& key);
    void FillColumnMenu(QMenu* menu);
    void ShowFooterMenu(int column, const QPoint& globalPos);
    QString SummaryFormatFor(int column, SummaryKind kind) const;
    void FitFooters();

    QueryModel* model_;
    QTableView* view_;
    GridHeader* header_;
    GridFooter* footer_;
    FilterPanel* filterPanel_;
    bool filtering_ = true;
    bool headerFilters_ = true;
    bool footerMenu_ = false;
    bool autoWidth_ = false;
    bool fitting_ = false;
    std::map<int, int> keptWidths_;  // column -> width, outside the sharing
    int lastFocused_ = -1;
    bool rebuilding_ = false;
};
