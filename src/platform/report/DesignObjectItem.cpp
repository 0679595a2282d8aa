/*
 * Draws one template object on the designer canvas and lets the user move or resize it. paint
 * previews the object at the item's current size, so a resize is shown live. A press on a selected
 * item's handle starts a resize that the item handles itself, and other presses go to
 * QGraphicsItem for selecting and moving. Any drag reports through Dropped on release, while
 * object_ keeps its original geometry.
 */
#include "DesignObjectItem.h"
#include "BarcodeEncoder.h"
#include "PreparedReport.h"
#include "ReportPainter.h"
#include "TextLayout.h"
#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

namespace {

// What the canvas shows for an object: its text as written, a bar code of sample data.
PreparedItem Preview(const ReportObject& o)
{
    PreparedItem item;
    item.type = o.type;
    item.rect = QRectF(QPointF(0, 0), o.rect.size());
    item.text = o.text;
    item.style = MakeStyle(o);
    if (o.type == ObjectType::BarCode) {
        QSizeF bars = o.rect.size();
        // When the text is shown, one line of height is taken off the bars, clamped at zero.
        if (o.showText) bars.rheight() = std::max(0.0, bars.height() - TextLayout::LineHeight(o.font));
        // Text containing '[' holds a reference that has no data on the canvas, so a fixed digit
        // string is encoded; plain text is encoded as written.
        const bool literal = !o.text.contains(u'[');
        item.bars = BarcodeEncoder::Encode(o.symbology, literal ? o.text : QStringLiteral("00001"), bars).bars;
    }
    return item;
}

}  // namespace

DesignObjectItem::DesignObjectItem(int band, int index, const ReportObject& object, double unitsPerMm)
    : band_(band), index_(index), object_(object), k_(unitsPerMm), size_(object.rect.size() * unitsPerMm)
{
    setFlags(ItemIsSelectable | ItemIsMovable);
    setAcceptHoverEvents(true);
    setToolTip(object.text);
}

QRectF DesignObjectItem::boundingRect() const
{
    // Lines may have no width or height; keep a grip of a few units around them.
    return QRectF(QPointF(0, 0), size_).adjusted(-3, -3, kHandle, kHandle);
}

// What the mouse hits: the object itself (a line with a few units to grip) and, when selected,
// its resize handle; neighbours touching it are not covered.
QPainterPath DesignObjectItem::shape() const
{
    QRectF hit(QPointF(0, 0), size_);
    // A horizontal line of height 0 becomes 4 units tall, 2 on each side of it.
    if (hit.width() < 4) hit.adjust(-2, 0, 2, 0);
    if (hit.height() < 4) hit.adjust(0, -2, 0, 2);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);  // the handle overlaps the corner
    path.addRect(hit);
    if (isSelected()) path.addRect(HandleRect());
    return path;
}

QVariant DesignObjectItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedHasChanged) setZValue(value.toBool() ? 1 : 0);  // the selected object's handle stays on top
    return QGraphicsItem::itemChange(change, value);
}

QRectF DesignObjectItem::HandleRect() const
{
    // Centred on the bottom-right corner: for a size of 160×40 and kHandle 6 it spans x 157 to 163
    // and y 37 to 43.
    return QRectF(size_.width() - kHandle / 2, size_.height() - kHandle / 2, kHandle, kHandle);
}

void DesignObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    ReportObject shown = object_;
    // Converting back to millimetres draws an unfinished resize at its new size.
    shown.rect.setSize(size_ / k_);
    const PreparedItem item = Preview(shown);
    ReportPainter::PaintItem(*painter, item, k_);
    const QRectF outline(QPointF(0, 0), size_);
    if (object_.type == ObjectType::Text && !object_.frame.Any()) {
        painter->setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(outline);
    }
    if (isSelected()) {
        painter->setPen(QPen(QColor(0, 90, 220), 0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(outline);
        painter->fillRect(HandleRect(), QColor(0, 90, 220));
    }
}

void DesignObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(isSelected() && HandleRect().contains(event->pos()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
    QGraphicsItem::hoverMoveEvent(event);
}

void DesignObjectItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The press is accepted and not passed on during a resize, so the base class does not also
    // start a move.
    resizing_ = isSelected() && HandleRect().contains(event->pos());
    moved_ = false;
    if (resizing_) {
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void DesignObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Any motion marks the drag so the release reports it; a plain click reports nothing.
    moved_ = true;
    if (resizing_) {
        prepareGeometryChange();
        // Dragging past the top-left corner clamps the size at zero.
        size_ = QSizeF(std::max(0.0, event->pos().x()), std::max(0.0, event->pos().y()));
        update();
        return;
    }
    QGraphicsItem::mouseMoveEvent(event);
}

void DesignObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The base class sees the release only when it also saw the press.
    if (!resizing_) QGraphicsItem::mouseReleaseEvent(event);
    resizing_ = false;
    if (moved_) Dropped();
}

void DesignObjectItem::Dropped()
{
    if (onDropped) onDropped(*this);
}
