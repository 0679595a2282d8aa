/*
 * Lays out a template on the designer's canvas and turns clicks into band or object events. Build
 * clears the scene and both band lists, then stacks each band beneath a caption strip and adds one
 * DesignObjectItem per object. areas_ and captions_ hold one rectangle per band in band order, and
 * BandArea, BandAt and mousePressEvent index them. Layout is worked out in millimetres and
 * multiplied by k_.
 */
#include "DesignScene.h"
#include "DesignObjectItem.h"
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPen>

DesignScene::DesignScene(double unitsPerMm, QObject* parent) : QGraphicsScene(parent), k_(unitsPerMm)
{
    setBackgroundBrush(QColor(0x90, 0x90, 0x90));
}

void DesignScene::Build(const ReportTemplate& report, int selectBand, int selectObject)
{
    clear();
    areas_.clear();
    captions_.clear();
    const PageSetup& page = report.page;
    const QRectF printable = page.PrintableRect();
    double y = printable.top();
    for (size_t i = 0; i < report.bands.size(); ++i) {
        const ReportBand& band = report.bands[i];
        const bool label = band.kind == BandKind::MasterData && page.labels.Enabled();
        // With labels enabled, the master-data band is drawn at one label's size, not at the
        // printable width and band height.
        const QSizeF size = label ? QSizeF(page.labels.width, page.labels.height) : QSizeF(printable.width(), band.height);
        AddBand(band, int(i), QRectF(QPointF(printable.left(), y + kCaptionMm), size));
        // From a printable top of 10 mm, a 30 mm band and then a 20 mm band get areas starting at
        // 15 mm and 52 mm.
        y += kCaptionMm + size.height() + kGapMm;
    }
    // The sheet grows past the page height when the stacked bands run beyond it, keeping the
    // bottom margin below them.
    const QSizeF paper(page.PageSize().width(), std::max(page.PageSize().height(), y + page.margins.bottom()));
    auto* sheet = addRect(0, 0, paper.width() * k_, paper.height() * k_, QPen(Qt::black, 0), Qt::white);
    // Drawn under the caption strips and frames (-5, -4) and the objects (0 or 1).
    sheet->setZValue(-10);
    setSceneRect(QRectF(-20, -20, paper.width() * k_ + 40, paper.height() * k_ + 40));
    // Selection is restored after the rebuild; a pair with no item leaves nothing selected.
    if (DesignObjectItem* item = ObjectItem(selectBand, selectObject)) item->setSelected(true);
}

void DesignScene::AddBand(const ReportBand& band, int index, const QRectF& areaMm)
{
    const QRectF area(areaMm.topLeft() * k_, areaMm.size() * k_);
    const QRectF caption(area.left(), area.top() - kCaptionMm * k_, area.width(), kCaptionMm * k_);
    areas_.push_back(area);
    captions_.push_back(caption);

    auto* strip = addRect(caption, QPen(Qt::NoPen), QColor(0xD8, 0xE4, 0xF0));
    strip->setZValue(-5);
    QString text = ReportNames::BandCaption(band.kind);
    if (band.kind == BandKind::GroupHeader) text += QStringLiteral("：") + band.condition;
    auto* label = addSimpleText(text);
    label->setPos(caption.left() + 4, caption.top() + (caption.height() - label->boundingRect().height()) / 2);
    label->setZValue(-4);
    auto* frame = addRect(area, QPen(QColor(0x70, 0x90, 0xC0), 0, Qt::DashLine));
    frame->setZValue(-5);

    for (size_t i = 0; i < band.objects.size(); ++i) {
        auto* item = new DesignObjectItem(index, int(i), band.objects[i], k_);
        item->setPos(area.topLeft() + band.objects[i].rect.topLeft() * k_);
        // The callback takes no arguments, so its receiver reads positions and sizes from the
        // items.
        item->onDropped = [this](DesignObjectItem&) {
            if (onObjectsDropped) onObjectsDropped();
        };
        addItem(item);
    }
}

QRectF DesignScene::BandArea(int band) const
{
    return band >= 0 && band < int(areas_.size()) ? areas_[size_t(band)] : QRectF();
}

int DesignScene::BandAt(double sceneY) const
{
    for (size_t i = 0; i < areas_.size(); ++i)
        if (sceneY >= captions_[i].top() && sceneY < areas_[i].bottom() + DesignScene::kGapMm * k_) return int(i);
    if (!areas_.empty() && sceneY >= areas_.back().bottom()) return int(areas_.size()) - 1;
    return areas_.empty() ? -1 : 0;
}

DesignObjectItem* DesignScene::ObjectItem(int band, int index) const
{
    // Linear search over every item in the scene.
    for (QGraphicsItem* item : items())
        if (auto* o = dynamic_cast<DesignObjectItem*>(item); o && o->Band() == band && o->Index() == index) return o;
    return nullptr;
}

std::vector<DesignObjectItem*> DesignScene::SelectedObjects() const
{
    std::vector<DesignObjectItem*> selected;
    for (QGraphicsItem* item : selectedItems())
        if (auto* o = dynamic_cast<DesignObjectItem*>(item)) selected.push_back(o);
    return selected;
}

void DesignScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mousePressEvent(event);
    // The base class runs first so an object can grab the press; only clicks that no object took
    // pick a band.
    if (dynamic_cast<DesignObjectItem*>(mouseGrabberItem())) return;  // an object took the click
    for (size_t i = 0; i < areas_.size(); ++i)
        if (areas_[i].contains(event->scenePos()) || captions_[i].contains(event->scenePos())) {
            if (onBandClicked) onBandClicked(int(i));
            return;
        }
}
