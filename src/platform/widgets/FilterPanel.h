#pragma once
#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

// The line under a grid that always shows its filter: the active value filters as text
// ("[资产名称] = 桌子") and a button that clears them. Where the column headers offer no filter,
// the line offers the columns' value filters itself ("过滤" with a menu of the columns).
class FilterPanel : public QWidget {
    Q_OBJECT
public:
    explicit FilterPanel(QWidget* parent = nullptr);

    void SetFilterText(const QString& text);  // empty: no filter
    QString FilterText() const { return text_; }
    QToolButton* ClearButton() const { return clear_; }
    QToolButton* FilterButton() const { return filter_; }
    QMenu* ColumnMenu() const { return columns_; }
    void SetFilterButtonVisible(bool visible);

signals:
    void ClearRequested();
    void ColumnMenuAboutToShow(QMenu* menu);

private:
    QString text_;
    QLabel* label_;
    QToolButton* clear_;
    QToolButton* filter_;
    QMenu* columns_;
};
