#pragma once
#include "PreparedReport.h"
#include <QWidget>

// Shows one page of a prepared report at a zoom factor (1 = natural size on the screen), with
// the item found by the preview's search highlighted. A double click on a text item is reported
// with the item's index on the page.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void SetPage(const PreparedPage* page);
    const PreparedPage* Page() const { return page_; }
    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }
    void SetHighlight(const QRectF& mm) { highlight_ = mm; update(); }
    // Draws the item of the page shown again (its text changed), the rest of the page as it is.
    void UpdateItem(const PreparedItem& item);
    // Screen pixels per millimetre at zoom 1.
    double DotsPerMm() const;
    // Where a page position (mm) shows inside the widget.
    QPointF ToWidget(const QPointF& mm) const;
    QPointF ToPage(const QPointF& widget) const;
    // The index of the topmost text item under a widget position, or -1.
    int TextItemAt(const QPoint& widget) const;
    QSize sizeHint() const override;

signals:
    void textItemDoubleClicked(int item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    static constexpr int kBorder = 12;  // px of grey around the page
    QSizeF PageSizeMm() const;

    const PreparedPage* page_ = nullptr;
    double zoom_ = 1.0;
    QRectF highlight_;
};
