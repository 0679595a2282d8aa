/*
 * Widget that draws one prepared page, converting millimetres to screen pixels through DotsPerMm
 * and the zoom, with a fixed grey border of kBorder pixels. SetPage and SetZoom resize the widget
 * to sizeHint. paintEvent hands the exposed part of the page to ReportPainter and then draws the
 * search highlight over it. The page is held as a bare pointer and never deleted here, so the
 * caller keeps it alive while it is shown.
 */
#include "PageView.h"
#include "ReportPainter.h"
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(p);
}

void PageView::SetPage(const PreparedPage* page)
{
    page_ = page;
    // The highlight belonged to the previous page.
    highlight_ = QRectF();
    updateGeometry();
    resize(sizeHint());
    update();
}

void PageView::SetZoom(double zoom)
{
    // Zoom is clamped to 0.1 to 8, so for example 10 becomes 8.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    resize(sizeHint());
    updateGeometry();
    update();
}

// The horizontal DPI is used for both axes; at 96 dpi this is about 3.78 pixels per millimetre.
double PageView::DotsPerMm() const { return logicalDpiX() / 25.4; }

QSizeF PageView::PageSizeMm() const { return page_ ? page_->size : QSizeF(210, 297); }

// For example, at 96 dpi and zoom 2, page x = 10 mm maps to 12 + 75.6 = 87.6 pixels.
QPointF PageView::ToWidget(const QPointF& mm) const { return QPointF(kBorder, kBorder) + mm * DotsPerMm() * zoom_; }

QPointF PageView::ToPage(const QPointF& widget) const { return (widget - QPointF(kBorder, kBorder)) / (DotsPerMm() * zoom_); }

int PageView::TextItemAt(const QPoint& widget) const
{
    if (!page_) return -1;
    const QPointF mm = ToPage(widget);
    // The search runs from the last item backwards, so where items overlap, the one latest in page
    // order wins.
    for (int i = int(page_->items.size()) - 1; i >= 0; --i) {
        const PreparedItem& item = page_->items[size_t(i)];
        if (item.type == ObjectType::Text && item.rect.contains(mm)) return i;
    }
    return -1;
}

void PageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int item = TextItemAt(event->position().toPoint());
    if (item >= 0) emit textItemDoubleClicked(item);
    else QWidget::mouseDoubleClickEvent(event);
}

QSize PageView::sizeHint() const
{
    const QSizeF px = PageSizeMm() * DotsPerMm() * zoom_;
    // The page size in pixels is truncated to whole pixels, plus the border on each side.
    return QSize(int(px.width()) + 2 * kBorder, int(px.height()) + 2 * kBorder);
}

void PageView::UpdateItem(const PreparedItem& item)
{
    const QRectF reach = ReportPainter::Reach(item);
    // Only the item's reach, mapped to widget pixels, is repainted.
    update(QRectF(ToWidget(reach.topLeft()), ToWidget(reach.bottomRight())).toAlignedRect());
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QSizeF px = PageSizeMm() * DotsPerMm() * zoom_;
    const QRectF paper(kBorder, kBorder, px.width(), px.height());
    // The shadow is drawn first, offset by 3 pixels, so the white paper covers all but its
    // lower-right edge.
    painter.fillRect(paper.translated(3, 3), QColor(0x40, 0x40, 0x40));
    painter.fillRect(paper, Qt::white);
    if (!page_) return;
    // After translating and scaling, painter units are unzoomed screen pixels. PaintPage converts
    // millimetres with DotsPerMm and takes its clip rectangle in millimetres.
    painter.translate(kBorder, kBorder);
    painter.scale(zoom_, zoom_);
    // The exposed part of the page, a pixel wider for the rounding of positions to pixels.
    const QRectF exposed = QRectF(event->rect()).adjusted(-1, -1, 1, 1);
    ReportPainter::PaintPage(painter, *page_, DotsPerMm(), QRectF(ToPage(exposed.topLeft()), ToPage(exposed.bottomRight())));
    if (!highlight_.isNull()) {
        const double k = DotsPerMm();
        // The highlight's millimetres are scaled by k only, since the painter already applies the
        // zoom.
        const QRectF r(highlight_.x() * k, highlight_.y() * k, highlight_.width() * k, highlight_.height() * k);
        painter.fillRect(r, QColor(255, 200, 0, 110));
        // A pen width of 0 is cosmetic: the outline stays one pixel wide at any zoom.
        painter.setPen(QPen(QColor(230, 120, 0), 0));
        painter.drawRect(r);
    }
}
