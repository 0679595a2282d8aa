#pragma once
#include "ReportObject.h"
#include <QGraphicsItem>
#include <functional>

// An object of the template on the designer's canvas. The user drags it to move it and drags the
// square at its bottom-right corner to resize it; when the mouse is released the item reports its
// new place and size (scene units) through `onDropped`.
class DesignObjectItem : public QGraphicsItem {
public:
    DesignObjectItem(int band, int index, const ReportObject& object, double unitsPerMm);

    int Band() const { return band_; }
    int Index() const { return index_; }
    // The rectangle in scene units (position and size as the user left them).
    QRectF SceneRect() const { return QRectF(pos(), size_); }
    // Called when a drag ends; the designer takes the new geometry into the template.
    void Dropped();

    std::function<void(DesignObjectItem&)> onDropped;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    static constexpr double kHandle = 6;  // scene units
    QRectF HandleRect() const;

    int band_;
    int index_;
    ReportObject object_;
    double k_;
    QSizeF size_;
    bool resizing_ = false;
    bool moved_ = false;
};
