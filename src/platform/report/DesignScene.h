#pragma once
#include "ReportTemplate.h"
#include <QGraphicsScene>
#include <functional>
#include <vector>

class DesignObjectItem;

// The designer's canvas: the page with its bands stacked in print order, each under a caption
// strip, and the bands' objects. Scene units are screen pixels (unitsPerMm per millimetre).
class DesignScene : public QGraphicsScene {
    Q_OBJECT
public:
    static constexpr double kCaptionMm = 5;  // height of a band's caption strip
    static constexpr double kGapMm = 2;      // between bands

    DesignScene(double unitsPerMm, QObject* parent = nullptr);

    // Draws the template afresh; the object (band, index) is selected when given.
    void Build(const ReportTemplate& report, int selectBand = -1, int selectObject = -1);
    double UnitsPerMm() const { return k_; }
    // The band area (scene units) of a band, and the band whose strip holds a scene y (-1: none).
    QRectF BandArea(int band) const;
    int BandAt(double sceneY) const;
    DesignObjectItem* ObjectItem(int band, int index) const;
    std::vector<DesignObjectItem*> SelectedObjects() const;

    // A drag ended: every selected object has a new place or size.
    std::function<void()> onObjectsDropped;
    // The user clicked into a band outside its objects.
    std::function<void(int band)> onBandClicked;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void AddBand(const ReportBand& band, int index, const QRectF& areaMm);

    double k_;
    std::vector<QRectF> areas_;     // band areas
    std::vector<QRectF> captions_;  // caption strips
};
