#pragma once
#include "ReportTypes.h"
#include <QColor>
#include <QRectF>
#include <QString>

struct ObjectFont {
    QString family = QStringLiteral("宋体");
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ObjectFont&) const = default;
};

// Which sides of an object's rectangle are drawn, and how thick (mm).
struct ObjectFrame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.2;
    bool Any() const { return left || top || right || bottom; }
    void SetAll(bool on) { left = top = right = bottom = on; }
    bool operator==(const ObjectFrame&) const = default;
};

// One object of a band. Geometry is in millimetres relative to the band's top-left corner. A line
// runs from the top-left to the bottom-right corner of its rectangle (width 0: vertical, height 0:
// horizontal).
struct ReportObject {
    ObjectType type = ObjectType::Text;
    QString name;
    QRectF rect;
    QString text;    // text with [references]; for a bar code the expression of the encoded data
    QString format;  // display format of the numbers and dates in the text
    ObjectFont font;
    QColor color = Qt::black;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Center;
    bool wordWrap = false;
    ObjectFrame frame;
    QColor fill;               // invalid: transparent
    double lineWidth = 0.2;    // lines and rectangles, mm
    Symbology symbology = Symbology::Code128;
    bool showText = true;      // bar code: the encoded text under the bars
    bool operator==(const ReportObject&) const = default;
};
