#pragma once
#include <QHeaderView>
#include <functional>

// The grid's column header: a click on a section sorts (handled by the grid), and a section that
// can be filtered shows a drop-down button at its right edge that asks for its value filter.
// The button of a section with an active filter is drawn in the highlight colour.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    void SetFilterButtons(std::function<bool(int)> hasButton, std::function<bool(int)> isFiltered);
    QRect FilterButtonRect(int logicalIndex) const;  // in header coordinates; empty without a button
    // While the mouse button that pressed on the header is held: a section resized now is being
    // sized by the user (a drag of its border, a double click on it).
    bool ResizingByMouse() const { return mouseHeld_; }

signals:
    void FilterButtonClicked(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    static constexpr int ButtonWidth = 16;
    QRect ButtonRect(const QRect& section) const;
    int ButtonAt(const QPoint& pos) const;

    std::function<bool(int)> hasButton_;
    std::function<bool(int)> isFiltered_;
    bool buttonPressed_ = false;
    bool mouseHeld_ = false;
};
