#pragma once
#include <QWidget>
#include <vector>

class QTableView;
class QueryModel;

// The footer row under a grid: under each column with a summary, its count or sum over the rows
// that pass the filter (in grid mode over the column read whole from the database), formatted with the column's Delphi summary format. The cells follow the
// header's section positions, widths and scrolling. A text wider than its cell is elided with
// "…", never cut, so that no figure can be misread.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(QTableView* view, QueryModel* model, QWidget* parent = nullptr);

    QString Text(int column) const;  // empty for a column without a summary
    QString ShownText(int column) const;  // the text as drawn in the column's present width
    int NeededWidth(int column) const;    // the column width that shows the text whole; 0 without one
    void Invalidate();

    QSize sizeHint() const override;
    int ColumnAt(int x) const;  // the column under a footer position; -1 for none

signals:
    void MenuRequested(int column, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Compute() const;
    template <typename Visit>
    void ForEachNumber(int field, Visit visit) const;
    bool DatabaseAddsUp(int field) const;
    double Sum(int column) const;
    QString Aggregate(int column) const;  // minimum, maximum or average
    int ViewportLeft() const;

    QTableView* view_;
    QueryModel* model_;
    mutable std::vector<QString> texts_;
    mutable bool dirty_ = true;
};
