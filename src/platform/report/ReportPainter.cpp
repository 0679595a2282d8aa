#include "ReportPainter.h"
#include "TextLayout.h"
#include <QFontMetricsF>
#include <algorithm>
#include <QPaintDevice>

namespace {

QRectF Scaled(const QRectF& mm, double k) { return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k); }

QPen Pen(const QColor& colour, double widthMm, double k)
{
    QPen pen(colour, std::max(widthMm * k, 0.5));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void PaintFrame(QPainter& painter, const PreparedItem& item, double k)
{
    const ObjectFrame& f = item.style->frame;
    if (!f.Any()) return;
    painter.setPen(Pen(Qt::black, f.width, k));
    const QRectF r = Scaled(item.rect, k);
    if (f.left) painter.drawLine(r.topLeft(), r.bottomLeft());
    if (f.top) painter.drawLine(r.topLeft(), r.topRight());
    if (f.right) painter.drawLine(r.topRight(), r.bottomRight());
    if (f.bottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
}

// A line of text wider than its box is set smaller until it fits: a figure is printed whole,
// never cut at the box's edge.
QFont FittingFont(const QPainter& painter, const ItemStyle& s, const QString& text, double width)
{
    QFont font = TextLayout::ToQFont(s.font);
    if (s.wordWrap || text.contains(u'\n')) return font;
    // Sizes do not scale the width exactly on a screen (hinting): measure again after each step.
    for (int step = 0; step < 8; ++step) {
        const double needed = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
        if (needed <= width || needed <= 0) break;
        font.setPointSizeF(font.pointSizeF() * std::min(0.95, width / needed));
    }
    return font;
}

void PaintText(QPainter& painter, const PreparedItem& item, double k)
{
    const ItemStyle& s = *item.style;
    if (s.fill.isValid()) painter.fillRect(Scaled(item.rect, k), s.fill);
    if (!item.text.isEmpty()) {
        const QRectF box = Scaled(TextLayout::TextRect(item.rect), k);
        painter.setFont(FittingFont(painter, s, item.text, box.width()));
        painter.setPen(s.color);
        painter.save();
        painter.setClipRect(Scaled(item.rect, k), Qt::IntersectClip);
        painter.drawText(box, TextLayout::Flags(s), item.text);
        painter.restore();
    }
    PaintFrame(painter, item, k);
}

void PaintBarcode(QPainter& painter, const PreparedItem& item, double k)
{
    const ItemStyle& s = *item.style;
    const QPointF origin = item.rect.topLeft();
    for (const QRectF& bar : item.bars) painter.fillRect(Scaled(bar.translated(origin), k), s.color);
    const bool failed = item.bars.empty();
    if (s.showText || failed) {
        painter.setFont(TextLayout::ToQFont(s.font));
        painter.setPen(failed ? QColor(Qt::red) : s.color);
        const int flags = Qt::AlignHCenter | (failed ? Qt::AlignVCenter : Qt::AlignBottom);
        painter.drawText(Scaled(item.rect, k), flags, item.text);
    }
}

}  // namespace

namespace ReportPainter {

double DotsPerMm(const QPaintDevice& device) { return device.logicalDpiX() / 25.4; }

void PaintItem(QPainter& painter, const PreparedItem& item, double dotsPerMm)
{
    const double k = dotsPerMm;
    const ItemStyle& s = *item.style;
    switch (item.type) {
    case ObjectType::Text: PaintText(painter, item, k); break;
    case ObjectType::Line:
        painter.setPen(Pen(s.color, s.lineWidth, k));
        painter.drawLine(Scaled(item.rect, k).topLeft(), Scaled(item.rect, k).bottomRight());
        break;
    case ObjectType::Rectangle:
        painter.setPen(Pen(s.color, s.lineWidth, k));
        painter.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(Scaled(item.rect, k));
        painter.setBrush(Qt::NoBrush);
        break;
    case ObjectType::BarCode: PaintBarcode(painter, item, k); break;
    }
}

// Paints the items of the page that reach into the area, or every item without one.
static void PaintItems(QPainter& painter, const PreparedPage& page, double dotsPerMm, const QRectF* areaMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem& item : page.items)
        if (!areaMm || Reach(item).intersects(*areaMm)) PaintItem(painter, item, dotsPerMm);
    painter.restore();
}

void PaintPage(QPainter& painter, const PreparedPage& page, double dotsPerMm) { PaintItems(painter, page, dotsPerMm, nullptr); }

void PaintPage(QPainter& painter, const PreparedPage& page, double dotsPerMm, const QRectF& areaMm)
{
    PaintItems(painter, page, dotsPerMm, &areaMm);
}

QRectF Reach(const PreparedItem& item)
{
    // Texts, bar codes' included, are clipped to their box. A pen is at least half a pixel wide; a
    // millimetre beside the widest line covers it at any zoom the preview offers. A line's box may
    // have no height or width, its reach always has.
    const double pen = item.style ? std::max(item.style->lineWidth, item.style->frame.width) : 0;
    const double margin = pen / 2 + 1;
    return item.rect.normalized().adjusted(-margin, -margin, margin, margin);
}

}  // namespace ReportPainter
