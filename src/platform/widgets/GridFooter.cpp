#include "GridFooter.h"
#include "GridCell.h"
#include "QueryModel.h"
#include "platform/db/PagedRows.h"
#include "platform/db/Query.h"
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cmath>

GridFooter::GridFooter(QTableView* view, QueryModel* model, QWidget* parent)
    : QWidget(parent), view_(view), model_(model)
{
    auto invalidate = [this] { Invalidate(); };
    connect(model, &QAbstractItemModel::modelReset, this, invalidate);
    connect(model, &QAbstractItemModel::rowsInserted, this, invalidate);
    connect(model, &QAbstractItemModel::rowsRemoved, this, invalidate);
    connect(model, &QAbstractItemModel::dataChanged, this, invalidate);
    connect(model, &QAbstractItemModel::columnsInserted, this, invalidate);
    auto repaint = [this] { update(); };
    QHeaderView* header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void GridFooter::Invalidate()
{
    dirty_ = true;
    update();
}

QString GridFooter::Text(int column) const
{
    if (dirty_) Compute();
    return column >= 0 && column < int(texts_.size()) ? texts_[size_t(column)] : QString();
}

// Visits the numbers of the column's field in the rows shown, Null left out. In grid mode the
// column is read whole and its numbers are taken without a variant: footers are computed again at
// every change of a column, over every row.
template <typename Visit>
void GridFooter::ForEachNumber(int field, Visit visit) const
{
    const Query& query = *model_->GetQuery();
    if (query.GridMode()) {
        const RowStore& store = query.Paged()->WholeColumn(field);
        for (const int record : model_->Rows()) {
            switch (store.TypeOf(record, 0)) {
            case RowStore::Type::Null: break;
            case RowStore::Type::Integer: visit(double(store.Integer(record, 0))); break;
            case RowStore::Type::Float: visit(store.Float(record, 0)); break;
            default: visit(store.Value(record, 0).toDouble());
            }
        }
        return;
    }
    for (const int record : model_->Rows()) {
        const QVariant& raw = query.RawValue(record, field);
        if (!raw.isNull()) visit(raw.toDouble());
    }
}

// Every row shown, in the records' order: the database adds a column up in the same way as Sum.
bool GridFooter::DatabaseAddsUp(int field) const
{
    const Query* query = model_->GetQuery();
    return query && field >= 0 && query->GridMode() && model_->rowCount() == query->RecordCount() &&
           model_->SortColumn() < 0 && !query->Paged()->HasWholeColumn(field);
}

// Compensated (Neumaier) summation, so that long columns of money add up without drift.
double GridFooter::Sum(int column) const
{
    const GridColumn& c = model_->Column(column);
    if (c.field < 0) return 0;
    if (DatabaseAddsUp(c.field)) return model_->GetQuery()->Paged()->WholeSum(c.field);
    double sum = 0, compensation = 0;
    ForEachNumber(c.field, [&](double v) {
        const double t = sum + v;
        compensation += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
        sum = t;
    });
    return sum + compensation;
}

// Over the values that are not Null; an average of no value is 0.
QString GridFooter::Aggregate(int column) const
{
    const GridColumn& c = model_->Column(column);
    if (c.field < 0) return c.summaryFormat.Format(0);
    double result = 0;
    int count = 0;
    ForEachNumber(c.field, [&](double v) {
        if (c.summary == SummaryKind::Min) result = count == 0 ? v : std::min(result, v);
        else if (c.summary == SummaryKind::Max) result = count == 0 ? v : std::max(result, v);
        ++count;
    });
    if (c.summary == SummaryKind::Average) result = count == 0 ? 0 : Sum(column) / count;
    return c.summaryFormat.Format(result);
}

void GridFooter::Compute() const
{
    texts_.assign(size_t(model_->ColumnCount()), QString());
    // The first rows of a result still being counted: no total is known yet.
    if (model_->GetQuery() && model_->GetQuery()->Counting()) return;
    std::vector<int> sums;  // added up together in one pass of the database
    for (int column = 0; column < model_->ColumnCount(); ++column) {
        const GridColumn& c = model_->Column(column);
        if ((c.summary == SummaryKind::Sum || c.summary == SummaryKind::Average) && DatabaseAddsUp(c.field))
            sums.push_back(c.field);
    }
    if (!sums.empty()) {
        // The other numbers of the result are added up in the same pass: a grid whose columns are
        // being set up asks for their totals next.
        const Query& query = *model_->GetQuery();
        for (int field = 0; field < query.FieldCount(); ++field)
            if (GridCell::IsNumeric(query.Kind(field)) && DatabaseAddsUp(field)) sums.push_back(field);
        query.Paged()->AddUpColumns(sums);
    }
    for (int column = 0; column < model_->ColumnCount(); ++column) {
        const GridColumn& c = model_->Column(column);
        switch (c.summary) {
        case SummaryKind::None: break;
        case SummaryKind::Count: texts_[size_t(column)] = c.summaryFormat.FormatCount(model_->rowCount()); break;
        case SummaryKind::Sum: texts_[size_t(column)] = c.summaryFormat.Format(Sum(column)); break;
        case SummaryKind::Min:
        case SummaryKind::Max:
        case SummaryKind::Average: texts_[size_t(column)] = Aggregate(column); break;
        }
    }
    dirty_ = false;
}

// The cell is inset by 4 pixels on the left and 5 on the right, as painted.
constexpr int CellPadding = 9;

int GridFooter::NeededWidth(int column) const
{
    const QString text = Text(column);
    return text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(text) + CellPadding + 1;
}

QString GridFooter::ShownText(int column) const
{
    const int room = view_->horizontalHeader()->sectionSize(column) - CellPadding;
    return fontMetrics().elidedText(Text(column), Qt::ElideRight, std::max(room, 0));
}

QSize GridFooter::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), view_->verticalHeader()->defaultSectionSize());
}

// Where the view's viewport starts, in the footer's coordinates.
int GridFooter::ViewportLeft() const
{
    return view_->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
}

int GridFooter::ColumnAt(int x) const { return view_->horizontalHeader()->logicalIndexAt(x - ViewportLeft()); }

void GridFooter::contextMenuEvent(QContextMenuEvent* event)
{
    const int column = ColumnAt(event->pos().x());
    if (column >= 0) emit MenuRequested(column, event->globalPos());
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    const QWidget* viewport = view_->viewport();
    const int left = ViewportLeft();
    painter.setClipRect(left, 0, viewport->width(), height());
    const QHeaderView* header = view_->horizontalHeader();
    for (int column = 0; column < model_->ColumnCount(); ++column) {
        if (Text(column).isEmpty() || header->isSectionHidden(column)) continue;
        const QRect cell(left + header->sectionViewportPosition(column), 2, header->sectionSize(column), height() - 4);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(cell.adjusted(1, 0, -2, -1));
        painter.setPen(palette().color(QPalette::ButtonText));
        const int field = model_->Column(column).field;
        const bool numeric = field >= 0 && GridCell::IsNumeric(model_->GetQuery()->Kind(field));
        painter.drawText(cell.adjusted(4, 0, -5, 0), (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         ShownText(column));
    }
}
