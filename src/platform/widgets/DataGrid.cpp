/*
 * Joins a QTableView over a QueryModel, a custom header, a footer of column summaries and a filter
 * panel into one grid whose columns are addressed by name. Each method that takes a name resolves
 * it through Require, changes the column's GridColumn in the model through UpdateColumn, and then
 * reapplies visibility, width and footer fit to the view. Sorting, value filters, focus and
 * selection live in the model; the grid forwards calls to it and listens to its resets and
 * rebuilds to report focus changes, keep the focused row in view and widen footers. With auto
 * width on, FitToWidth shares the viewport among the shown columns, and fitting_ keeps its own
 * resizes from feeding back.
 */
#include "DataGrid.h"
#include "ColumnChooser.h"
#include "FilterPanel.h"
#include "GridEditDelegate.h"
#include "GridFooter.h"
#include "GridCell.h"
#include "GridHeader.h"
#include "QueryModel.h"
#include "ValueFilterPopup.h"
#include "platform/db/PagedRows.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <stdexcept>

// Selection is by whole rows and may extend over many rows. Editing stays off until SetEditable is
// called. The model is given the view's selection model.
DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), model_(new QueryModel(this)), view_(new QTableView(this)), header_(new GridHeader(view_))
{
    view_->setHorizontalHeader(header_);
    view_->setModel(model_);
    view_->setItemDelegate(new GridEditDelegate(view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(25);
    view_->setAlternatingRowColors(true);
    model_->AttachSelectionModel(view_->selectionModel());
    // The viewport is watched for resizes, which refit auto widths. The view itself is watched for
    // Ctrl+Home and Ctrl+End.
    view_->viewport()->installEventFilter(this);
    view_->installEventFilter(this);

    footer_ = new GridFooter(view_, model_, this);
    filterPanel_ = new FilterPanel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_, 1);
    layout->addWidget(footer_);
    layout->addWidget(filterPanel_);

    // The header asks, for each column, whether to draw a filter button and whether to mark an
    // active value filter. A button needs column filtering and header buttons both on, a column
    // the model has, and a filterable column.
    header_->SetFilterButtons(
        [this](int column) {
            return filtering_ && headerFilters_ && column < model_->ColumnCount() && model_->Column(column).filterable;
        },
        [this](int column) { return model_->ValueFilters().count(column) > 0; });
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header_, &QHeaderView::sectionClicked, this, [this](int column) { Guarded([&] { HeaderClicked(column); }); });
    connect(header_, &GridHeader::FilterButtonClicked, this, [this](int column) { Guarded([&] { ShowFilterFor(column); }); });
    connect(header_, &QWidget::customContextMenuRequested, this, &DataGrid::HeaderMenu);
    connect(filterPanel_, &FilterPanel::ClearRequested, this, [this] { Guarded([&] { ClearFilters(); }); });
    connect(filterPanel_, &FilterPanel::ColumnMenuAboutToShow, this, &DataGrid::FillColumnMenu);
    connect(footer_, &GridFooter::MenuRequested, this, &DataGrid::ShowFooterMenu);
    // Under auto width, a column the user sizes with the mouse, or one that is already kept, keeps
    // its new width, and the others are refitted. Resizes made by FitToWidth itself are ignored
    // through fitting_, and so is a size of zero or less.
    connect(header_, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (fitting_ || !autoWidth_ || size <= 0) return;
        if (!keptWidths_.count(column) && !header_->ResizingByMouse()) return;
        keptWidths_[column] = size;  // a kept column, or one the user sized, keeps it: the others make room
        FitToWidth();
    });
    connect(model_, &QueryModel::FiltersChanged, this, &DataGrid::UpdateFilterPanel);
    // rebuilding_ keeps the currentRowChanged handler from reporting focus in the middle of a
    // reset. FollowFocus clears it again when RowsRebuilt arrives.
    connect(model_, &QueryModel::modelAboutToBeReset, this, [this] { rebuilding_ = true; });
    // Focus is reported before the view scrolls. Qt's connect passes RowsRebuilt's first argument
    // on as FollowFocus's renumbered flag.
    connect(model_, &QueryModel::RowsRebuilt, this, &DataGrid::FollowFocus);
    connect(model_, &QueryModel::RowsRebuilt, this, &DataGrid::ShowFocusedRow);
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::FitFooters);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &DataGrid::FitFooters);
    connect(model_, &QAbstractItemModel::dataChanged, this, &DataGrid::FitFooters);
    connect(model_, &QueryModel::FiltersChanged, this, &DataGrid::FitFooters);
    // Reports focus moves outside a model reset and outside the model's row updates; those are
    // left to RowsRebuilt.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!rebuilding_ && !model_->UpdatingRows()) FollowFocus(false);
    });
    connect(view_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit DoubleClicked(model_->RecordRow(index.row())); });
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit ContextMenuRequested(view_->viewport()->mapToGlobal(pos)); });
}

DataGrid::~DataGrid() = default;

void DataGrid::SetQuery(Query* query) { model_->SetQuery(query); }
Query* DataGrid::GetQuery() const { return model_->GetQuery(); }

// Reports a change of the focused record once, also across a rebuild of the rows (renumbered
// rows always count as a change: the record row may stand for another record).
void DataGrid::FollowFocus(bool renumbered)
{
    // Any call ends a rebuild, so later current-row changes are reported again.
    rebuilding_ = false;
    const int focused = model_->FocusedRecordRow();
    // For example, if record row 5 stays focused through an ordinary current-row change, nothing
    // is emitted. After a rebuild that renumbered the rows, 5 is emitted again.
    if (focused == lastFocused_ && !renumbered) return;
    lastFocused_ = focused;
    emit FocusedRowChanged(focused);
}

// The view scrolls to a new focus by itself, but after the rows were rebuilt it would do so within
// the scroll range of the rows it had before: a longer list is laid out first. Only the rows
// scroll; the columns stay where the user put them.
void DataGrid::ShowFocusedRow()
{
    const QModelIndex focused = view_->currentIndex();
    if (!focused.isValid()) return;
    // The sideways position is saved because scrollTo may also scroll to the focused cell's
    // column; it is put back afterwards.
    const int across = view_->horizontalScrollBar()->value();
    // Lays the view out for the new row count first, so that scrollTo works within the new scroll
    // range.
    view_->doItemsLayout();
    view_->scrollTo(focused);
    view_->horizontalScrollBar()->setValue(across);
}

// ---- columns

int DataGrid::Require(const QString& name) const
{
    const int column = model_->ColumnByName(name);
    // Every method that takes a name goes through this check, so an unknown name throws
    // std::invalid_argument naming the column instead of reaching the model as -1.
    if (column < 0) throw std::invalid_argument(QStringLiteral("数据表格没有名为“%1”的列。").arg(name).toStdString());
    return column;
}

int DataGrid::AddColumn(const QString& name, const QString& fieldName, const QString& caption, bool visible, int width)
{
    GridColumn c;
    c.name = name;
    c.fieldName = fieldName;
    c.caption = caption;
    c.visible = visible;
    c.width = width;
    // The model assigns the column's index. ApplyColumn then puts its visibility and width on the
    // view.
    const int column = model_->AddColumn(c);
    ApplyColumn(column);
    return column;
}

void DataGrid::ApplyColumn(int column)
{
    const GridColumn& c = model_->Column(column);
    view_->setColumnHidden(column, !c.visible);
    // Under auto width the stored width is only a weight for FitToWidth, not a pixel size, so it
    // is not applied directly.
    if (c.visible && !autoWidth_) header_->resizeSection(column, c.width);
    header_->viewport()->update();
    // The footer texts are invalidated before FitFooter measures the width they need.
    footer_->Invalidate();
    FitFooter(column);
    FitToWidth();
}

// Widens a column that is too narrow for its footer text; the user's own widths stay when the
// text fits. Columns that share the grid's width cannot widen: their footer is elided instead.
void DataGrid::FitFooter(int column)
{
    // Shared auto-width columns (sized by FitToWidth) and hidden columns are skipped. For example,
    // a 60 px column whose footer needs 85 px grows to 85 px; a 120 px column stays as it is.
    if ((autoWidth_ && !keptWidths_.count(column)) || view_->isColumnHidden(column)) return;
    const int needed = footer_->NeededWidth(column);
    if (header_->sectionSize(column) < needed) header_->resizeSection(column, needed);
}

void DataGrid::FitFooters()
{
    for (int column = 0; column < model_->ColumnCount(); ++column) FitFooter(column);
}

int DataGrid::ColumnByName(const QString& name) const { return model_->ColumnByName(name); }
int DataGrid::ColumnCount() const { return model_->ColumnCount(); }
QString DataGrid::ColumnName(int column) const { return model_->Column(column).name; }
QString DataGrid::ColumnFieldName(const QString& name) const { return model_->Column(Require(name)).fieldName; }
const GridColumn& DataGrid::Column(const QString& name) const { return model_->Column(Require(name)); }
QString DataGrid::ColumnCaption(const QString& name) const { return model_->Caption(Require(name)); }
bool DataGrid::ColumnVisible(const QString& name) const { return model_->Column(Require(name)).visible; }

void DataGrid::SetColumnCaption(const QString& name, const QString& caption)
{
    model_->UpdateColumn(Require(name), [&](GridColumn& c) { c.caption = caption; });
}

void DataGrid::SetColumnVisible(const QString& name, bool visible)
{
    const int column = Require(name);
    // Before hiding, the current pixel width is stored, so showing the column again restores it;
    // under auto width it becomes the column's weight.
    if (!visible) model_->UpdateColumn(column, [&](GridColumn& c) { c.width = header_->sectionSize(column); });
    model_->UpdateColumn(column, [&](GridColumn& c) { c.visible = visible; });
    ApplyColumn(column);
}

void DataGrid::SetColumnInChooser(const QString& name, bool inChooser)
{
    model_->UpdateColumn(Require(name), [&](GridColumn& c) { c.inChooser = inChooser; });
}

void DataGrid::SetColumnFilterable(const QString& name, bool filterable)
{
    const int column = Require(name);
    model_->UpdateColumn(column, [&](GridColumn& c) { c.filterable = filterable; });
    // An active value filter on a column that is no longer filterable is dropped.
    if (!filterable) ClearValueFilter(name);
}

void DataGrid::SetColumnMaxLength(const QString& name, int maxLength)
{
    model_->UpdateColumn(Require(name), [&](GridColumn& c) { c.maxLength = maxLength; });
}

void DataGrid::SetColumnWidth(const QString& name, int width)
{
    const int column = Require(name);
    model_->UpdateColumn(column, [&](GridColumn& c) { c.width = width; });
    ApplyColumn(column);
}

void DataGrid::SetColumnFormat(const QString& name, const QString& format)
{
    model_->UpdateColumn(Require(name), [&](GridColumn& c) {
        c.displayFormat = format;
        // The format is kept as text, which SummaryFormatFor and ExportNumberFormat read, and also
        // parsed into a NumberFormat.
        c.numberFormat = NumberFormat(format);
    });
}

void DataGrid::SetColumnMoney(const QString& name, double (*rounding)(double))
{
    model_->UpdateColumn(Require(name), [&](GridColumn& c) { c.storedValue = rounding; });
}

void DataGrid::SetSummary(const QString& name, SummaryKind kind, const QString& format)
{
    model_->UpdateColumn(Require(name), [&](GridColumn& c) {
        c.summary = kind;
        c.summaryFormat = NumberFormat(format);
    });
    // The footer is recomputed for the new kind. The column is then widened if its new text no
    // longer fits.
    footer_->Invalidate();
    FitFooter(Require(name));
}

QString DataGrid::FooterText(const QString& name) const { return footer_->Text(Require(name)); }
QString DataGrid::ShownFooterText(const QString& name) const { return footer_->ShownText(Require(name)); }
int DataGrid::FooterNeededWidth(const QString& name) const { return footer_->NeededWidth(Require(name)); }

ColumnChooser* DataGrid::ShowColumnChooser()
{
    // The chooser is parented to the grid and deletes itself on close. It lists only columns
    // marked inChooser, each with its caption and current visibility. A check change goes back
    // through SetColumnVisible by name, so the width is saved and reapplied as for a call from
    // code.
    auto* chooser = new ColumnChooser(this);
    for (int column = 0; column < model_->ColumnCount(); ++column) {
        const GridColumn& c = model_->Column(column);
        if (c.inChooser) chooser->AddColumn(column, model_->Caption(column), c.visible);
    }
    connect(chooser, &ColumnChooser::VisibilityChanged, this,
            [this](int column, bool visible) { SetColumnVisible(ColumnName(column), visible); });
    chooser->show();
    return chooser;
}

void DataGrid::HeaderMenu(const QPoint& pos)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("选择列..."), this, [this] { ShowColumnChooser(); });
    // Cancelling the sort is offered only while a sort column is set.
    if (model_->SortColumn() >= 0) menu.addAction(QStringLiteral("取消排序"), this, [this] { ClearSort(); });
    menu.exec(header_->mapToGlobal(pos));
}

// ---- look and behaviour

void DataGrid::SetEditable(bool editable)
{
    model_->SetEditable(editable);
    // With editing on, an edit starts on a double click, on the platform's edit key or on any
    // typed key. With editing off, nothing starts one.
    view_->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
}

void DataGrid::SetRowColors(const QColor& even, const QColor& odd)
{
    QPalette p = view_->palette();
    p.setColor(QPalette::Base, even);
    p.setColor(QPalette::AlternateBase, odd);
    view_->setPalette(p);
}

void DataGrid::SetRowHeight(int pixels)
{
    view_->verticalHeader()->setDefaultSectionSize(pixels);
    // The footer takes the same height as a row.
    footer_->setFixedHeight(pixels);
}

void DataGrid::SetHeaderHeight(int pixels) { header_->setFixedHeight(pixels); }
void DataGrid::SetFooterVisible(bool visible) { footer_->setVisible(visible); }

void DataGrid::SetColumnFiltering(bool enabled)
{
    filtering_ = enabled;
    filterPanel_->setVisible(enabled);
    // Turning filtering off also clears every value filter.
    if (!enabled) ClearFilters();
    // Repainted because the header's filter-button callback reads filtering_.
    header_->viewport()->update();
}

void DataGrid::SetHeaderFilterButtons(bool on)
{
    headerFilters_ = on;
    // The panel's own filter button shows only while the header buttons are off.
    filterPanel_->SetFilterButtonVisible(!on);
    header_->viewport()->update();
}

// The filter panel's menu: one entry per shown column that can be filtered.
void DataGrid::FillColumnMenu(QMenu* menu)
{
    // The menu is rebuilt each time it is about to show, so it follows the current column order,
    // visibility and filterable flags. Each entry captures the column's name.
    menu->clear();
    for (const int column : ExportColumns()) {
        if (!model_->Column(column).filterable) continue;
        const QString name = ColumnName(column);
        menu->addAction(model_->Caption(column), this, [this, name] { Guarded([&] { ShowValueFilter(name); }); });
    }
}

void DataGrid::ShowFooterMenu(int column, const QPoint& globalPos)
{
    // footerMenu_ decides whether the footer offers a menu at all.
    if (!footerMenu_) return;
    QMenu menu(this);
    FillFooterMenu(menu, column);
    menu.exec(globalPos);
}

// The summary kinds a column can take: counting for every column, the others for numbers.
void DataGrid::FillFooterMenu(QMenu& menu, int column)
{
    const GridColumn& c = model_->Column(column);
    // A column with no field (field < 0) counts as not numeric and is offered only Count and None.
    const bool numeric = c.field >= 0 && GridCell::IsNumeric(model_->GetQuery()->Kind(c.field));
    const QList<std::pair<SummaryKind, QString>> kinds = {
        {SummaryKind::Sum, QStringLiteral("合计")},      {SummaryKind::Min, QStringLiteral("最小值")},
        {SummaryKind::Max, QStringLiteral("最大值")},    {SummaryKind::Count, QStringLiteral("计数")},
        {SummaryKind::Average, QStringLiteral("平均值")}, {SummaryKind::None, QStringLiteral("无")}};
    const QString name = c.name;
    for (const auto& [kind, caption] : kinds) {
        if (!numeric && kind != SummaryKind::Count && kind != SummaryKind::None) continue;
        QAction* action = menu.addAction(caption);
        action->setCheckable(true);
        action->setChecked(c.summary == kind);
        // The kind currently set shows checked. Choosing an entry sets that summary by name, with
        // the format that SummaryFormatFor gives.
        connect(action, &QAction::triggered, this, [this, name, column, kind = kind] {
            Guarded([&] { SetSummary(name, kind, SummaryFormatFor(column, kind)); });
        });
    }
}

// A count as a plain number; the other kinds in the column's own number format, else whole
// numbers (an average with two decimals).
QString DataGrid::SummaryFormatFor(int column, SummaryKind kind) const
{
    const GridColumn& c = model_->Column(column);
    // For example, a column with display format "#,##0.00" gets "#,##0.00" for Sum. Without a
    // format, Average gets "0.00" and Max gets "0".
    if (kind == SummaryKind::Count || kind == SummaryKind::None) return QStringLiteral("0");
    if (!c.displayFormat.isEmpty()) return c.displayFormat;
    return kind == SummaryKind::Average ? QStringLiteral("0.00") : QStringLiteral("0");
}

void DataGrid::SetAutoWidth(bool fit)
{
    autoWidth_ = fit;
    FitToWidth();
}

void DataGrid::SetKeptWidth(const QString& name, int width)
{
    const int column = Require(name);
    // A kept column takes a fixed pixel width out of the shared room, and the other columns are
    // refitted around it.
    keptWidths_[column] = width;
    header_->resizeSection(column, width);
    FitToWidth();
}

void DataGrid::SetColumnMinWidth(const QString& name, int width)
{
    model_->UpdateColumn(Require(name), [&](GridColumn& c) { c.minWidth = width; });
    FitToWidth();
}

// Shares the viewport's width among the shown columns in the ratio of their widths. A column
// whose share would fall below its least width (never less than the header allows a section)
// takes that width and leaves the rest to the others; when the least widths alone are wider than
// the grid, it scrolls sideways.
void DataGrid::FitToWidth()
{
    if (!autoWidth_ || fitting_) return;
    // fitting_ stops the resizeSection calls below from coming back in through the sectionResized
    // handler.
    fitting_ = true;
    // A column's least width is the larger of its minWidth and the header's minimum section size.
    const auto least = [this](int column) { return std::max(model_->Column(column).minWidth, header_->minimumSectionSize()); };
    // Kept columns take their pixel widths off the room first. Only the other shown columns share
    // what is left.
    int room = view_->viewport()->width();
    QList<int> shared;
    for (int column = 0; column < model_->ColumnCount(); ++column) {
        if (view_->isColumnHidden(column)) continue;
        const auto kept = keptWidths_.find(column);
        if (kept == keptWidths_.end()) shared << column;
        else room -= header_->sectionSize(column);
    }
    QSet<int> held;  // at their least width
    double weight = 0;  // of the columns not held
    int left = 0;       // the room the columns not held share
    // Recomputes the total weight of the columns that are not held, and the room left once the
    // held columns take their least widths. A width below 1 weighs 1.
    const auto measure = [&] {
        weight = 0;
        left = room;
        for (const int column : shared) {
            if (held.contains(column)) left -= least(column);
            else weight += std::max(1, model_->Column(column).width);
        }
    };
    // Repeats until no new column is held, because holding one leaves less room for the rest.
    // Example: room 300, weights 100, 100 and 20, least 50 each. The third column's share is
    // 300*20/220, about 27, so it is held. The next pass has 250 left and weight 200, giving 125
    // each, and holds nothing more.
    for (bool changed = true; changed;) {
        changed = false;
        measure();
        for (const int column : shared) {
            const GridColumn& c = model_->Column(column);
            // A weight of zero or less means every column is held, so there is nothing left to
            // test.
            if (held.contains(column) || weight <= 0) continue;
            if (left * std::max(1, c.width) / weight < least(column)) {
                held.insert(column);
                changed = true;
            }
        }
    }
    measure();
    int given = 0, last = -1;
    for (const int column : shared) {
        const GridColumn& c = model_->Column(column);
        // Shares are cut to whole pixels and are never below 1. Held columns get exactly their
        // least width.
        const int width = held.contains(column) ? least(column) : std::max(1, int(left * std::max(1, c.width) / weight));
        header_->resizeSection(column, width);
        if (!held.contains(column)) {
            given += width;
            last = column;
        }
    }
    // Pixels lost to the cut go to the last column that is not held, so the shared columns fill
    // the room exactly. For example, 250 shared by three equal weights gives 83 each, and the last
    // column gets 84.
    if (last >= 0 && left > given) header_->resizeSection(last, header_->sectionSize(last) + left - given);
    fitting_ = false;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Viewport resizes refit auto widths. A key press that JumpToEnd handles is consumed, so the
    // view does not also move its current index.
    if (watched == view_->viewport() && event->type() == QEvent::Resize) FitToWidth();
    if (watched == view_ && event->type() == QEvent::KeyPress && JumpToEnd(*static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

// Ctrl+Home and Ctrl+End: the first or the last row shown becomes the focused and only selected
// row. A multi-select view would move the focus there and leave the selection where it was, so the
// row that the commands act on would not be the one marked.
bool DataGrid::JumpToEnd(const QKeyEvent& key)
{
    // Only Ctrl on its own counts. With Shift added, the key falls through to the view's own
    // behaviour.
    if (key.modifiers() != Qt::ControlModifier || (key.key() != Qt::Key_Home && key.key() != Qt::Key_End)) return false;
    // With no rows, the keys are still consumed and nothing happens.
    if (RowCount() > 0) FocusRecordRow(RecordRow(key.key() == Qt::Key_Home ? 0 : RowCount() - 1));
    return true;
}

void DataGrid::BestFit()
{
    for (int column = 0; column < model_->ColumnCount(); ++column)
        if (!view_->isColumnHidden(column)) {
            // Each shown column is sized to its contents, then widened further if its footer text
            // needs more room.
            view_->resizeColumnToContents(column);
            FitFooter(column);
        }
}

// ---- sorting and filtering

void DataGrid::HeaderClicked(int column)
{
    // A second click on a column sorted ascending sorts it descending. Any other click, including
    // one on a column sorted descending, sorts ascending.
    const bool again = model_->SortColumn() == column && model_->SortOrder() == Qt::AscendingOrder;
    model_->sort(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    UpdateSortIndicator();
}

void DataGrid::SortBy(const QString& name, Qt::SortOrder order)
{
    model_->sort(Require(name), order);
    UpdateSortIndicator();
}

void DataGrid::ClearSort()
{
    model_->ClearSort();
    UpdateSortIndicator();
}

void DataGrid::UpdateSortIndicator()
{
    const int column = model_->SortColumn();
    // A negative sort column means there is no sort, so the indicator is hidden.
    header_->setSortIndicatorShown(column >= 0);
    if (column >= 0) header_->setSortIndicator(column, model_->SortOrder());
}

void DataGrid::SetValueFilter(const QString& name, const QString& value) { model_->SetValueFilter(Require(name), value); }
void DataGrid::ClearValueFilter(const QString& name) { model_->ClearValueFilter(Require(name)); }
void DataGrid::ClearFilters() { model_->ClearValueFilters(); }
QStringList DataGrid::DistinctValues(const QString& name) const { return model_->DistinctValues(Require(name)); }

QString DataGrid::FilterText() const
{
    QStringList parts;
    for (const auto& [column, value] : model_->ValueFilters()) {
        const QString caption = QStringLiteral("[%1]").arg(model_->Caption(column));
        // Each filter reads as "[caption] = value", or as "[caption]" followed by the empty-value
        // wording when the value is empty. The parts are joined with " and ".
        parts << (value.isEmpty() ? caption + QStringLiteral(" 为空") : caption + QStringLiteral(" = ") + value);
    }
    return parts.join(QStringLiteral(" and "));
}

void DataGrid::UpdateFilterPanel()
{
    filterPanel_->SetFilterText(FilterText());
    header_->viewport()->update();
}

ValueFilterPopup* DataGrid::ShowValueFilter(const QString& name)
{
    const int column = Require(name);
    const auto& filters = model_->ValueFilters();
    const auto active = filters.find(column);
    // The popup gets the column's distinct values, the active value and whether a filter is
    // active, since an empty value can itself be an active filter.
    auto* popup = new ValueFilterPopup(model_->DistinctValues(column), active == filters.end() ? QString() : active->second,
                                       active != filters.end(), this);
    connect(popup, &ValueFilterPopup::AllChosen, this, [this, column] { Guarded([&] { model_->ClearValueFilter(column); }); });
    connect(popup, &ValueFilterPopup::ValueChosen, this,
            [this, column](const QString& value) { Guarded([&] { model_->SetValueFilter(column, value); }); });
    // The popup opens just below the column's header section and is at least as wide as that
    // section.
    const int left = header_->sectionViewportPosition(column);
    popup->move(header_->mapToGlobal(QPoint(left, header_->height())));
    popup->resize(std::max(popup->width(), header_->sectionSize(column)), popup->height());
    popup->show();
    return popup;
}

void DataGrid::ShowFilterFor(int column) { ShowValueFilter(ColumnName(column)); }

// ---- rows

int DataGrid::RowCount() const { return model_->rowCount(); }
int DataGrid::RecordRow(int row) const { return model_->RecordRow(row); }
int DataGrid::FocusedRecordRow() const { return model_->FocusedRecordRow(); }
void DataGrid::FocusRecordRow(int recordRow) { model_->FocusRecordRow(recordRow); }
void DataGrid::SelectAll() { model_->SelectAll(); }
void DataGrid::ClearSelection() { view_->selectionModel()->clearSelection(); }
QList<int> DataGrid::SelectedRecordRows() const { return model_->SelectedRecordRows(); }

// ---- export

QList<int> DataGrid::ExportColumns() const
{
    QList<int> columns;
    // Walks visual positions, so export follows the order the user arranged the columns in. Each
    // position is mapped to its logical index, and hidden sections are skipped.
    for (int visual = 0; visual < header_->count(); ++visual) {
        const int column = header_->logicalIndex(visual);
        if (!header_->isSectionHidden(column)) columns << column;
    }
    return columns;
}

QStringList DataGrid::ExportCaptions() const
{
    QStringList captions;
    for (const int column : ExportColumns()) captions << model_->Caption(column);
    return captions;
}

int DataGrid::ExportWidth(int column) const { return header_->sectionSize(column); }

void DataGrid::SetColumnExportAsNumber(const QString& name, bool asNumber)
{
    model_->UpdateColumn(Require(name), [&](GridColumn& c) { c.exportAsNumber = asNumber; });
}

void DataGrid::SetColumnNoDateEmpty(const QString& name)
{
    model_->UpdateColumn(Require(name), [&](GridColumn& c) { c.noDateEmpty = true; });
}

// From the first section of the Delphi format: its decimals and whether it groups thousands.
QString DataGrid::ExportNumberFormat(int column) const
{
    const GridColumn& c = model_->Column(column);
    // Only numeric columns with a field and a display format get a format; the others get an empty
    // string.
    if (c.field < 0 || !GridCell::IsNumeric(model_->GetQuery()->Kind(c.field)) || c.displayFormat.isEmpty()) return {};
    const QString section = c.displayFormat.section(u';', 0, 0);
    const qsizetype point = section.indexOf(u'.');
    int decimals = 0;
    // Counts the 0 and # characters right after the first point. For example, "#,##0.00;-#,##0.00"
    // gives the section "#,##0.00", with 2 decimals and grouping, so "#,##0.00"; "0.###" gives
    // "0.000".
    for (qsizetype i = point + 1; point >= 0 && i < section.size() && (section[i] == u'0' || section[i] == u'#'); ++i) ++decimals;
    const QString whole = section.contains(u',') ? QStringLiteral("#,##0") : QStringLiteral("0");
    return decimals == 0 ? whole : whole + u'.' + QString(decimals, u'0');
}

QVariant DataGrid::ExportValue(int row, int column) const { return model_->ExportValue(model_->RecordRow(row), column); }

void DataGrid::ForEachExportRow(const std::function<void(const QVariantList&)>& write) const
{
    const QList<int> columns = ExportColumns();
    // One list is reused for every row and overwritten before each write.
    QVariantList values(columns.size());
    const Query* query = model_->GetQuery();
    std::optional<QueryPass> pass;  // the writer may let the event loop run between rows
    if (query) pass.emplace(*query);
    // In grid mode with no sort, the records are visited in database order through the paged
    // source. Records the model does not display (DisplayRow below zero) are skipped.
    if (query && query->GridMode() && model_->SortColumn() < 0) {
        // Unsorted, the rows shown are the records in order: one pass of the database.
        query->Paged()->ForEachRecord([&](int record) {
            if (model_->DisplayRow(record) < 0) return;
            for (qsizetype i = 0; i < columns.size(); ++i) values[i] = model_->ExportValue(record, columns[i]);
            write(values);
        });
        return;
    }
    // Otherwise rows go in display order.
    constexpr int RowsPerRead = 1024;  // grid mode: rows read in stretches of the display order
    for (int row = 0; row < RowCount(); ++row) {
        // The next stretch of rows is fetched at every 1024th row, before any of its values are
        // read.
        if (row % RowsPerRead == 0) model_->FetchRows(row, RowsPerRead);
        const int record = model_->RecordRow(row);
        for (qsizetype i = 0; i < columns.size(); ++i) values[i] = model_->ExportValue(record, columns[i]);
        write(values);
    }
}
