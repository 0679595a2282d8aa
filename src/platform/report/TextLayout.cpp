/*
 * Turns an object's font and style into a QFont and Qt alignment flags, and measures the height
 * its text needs at a given width. Measuring uses a 1×1 image set to 10 dots per mm, so font
 * metrics come out in dots that divide back to mm whatever the screen.
 */
#include "TextLayout.h"
#include <QFontMetricsF>
#include <QImage>

namespace {

// Texts are measured on an image of 10 dots per millimetre.
constexpr double kMeasureDotsPerMm = 10.0;

const QImage& MeasureDevice()
{
    // Built once, on first use.
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        // 10 dots per mm is 10000 dots per metre.
        i.setDotsPerMeterX(int(kMeasureDotsPerMm * 1000));
        i.setDotsPerMeterY(int(kMeasureDotsPerMm * 1000));
        return i;
    }();
    return image;
}

}  // namespace

namespace TextLayout {

QFont ToQFont(const ObjectFont& font)
{
    QFont f(font.family);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

int Flags(const ItemStyle& style)
{
    int flags = 0;
    switch (style.hAlign) {
    case HAlign::Left: flags |= Qt::AlignLeft; break;
    case HAlign::Center: flags |= Qt::AlignHCenter; break;
    case HAlign::Right: flags |= Qt::AlignRight; break;
    }
    switch (style.vAlign) {
    case VAlign::Top: flags |= Qt::AlignTop; break;
    case VAlign::Center: flags |= Qt::AlignVCenter; break;
    case VAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    if (style.wordWrap) flags |= Qt::TextWordWrap;
    return flags;
}

QRectF TextRect(const QRectF& rect) { return rect.adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY); }

double NeededHeight(const QString& text, const ItemStyle& style, double width)
{
    const QFontMetricsF metrics(ToQFont(style.font), &MeasureDevice());
    // The width minus the padding, in dots, and never less than 1. For example, 20 mm gives 19 mm
    // inside, which is 190 dots.
    const double inner = std::max(1.0, (width - 2 * kPaddingX) * kMeasureDotsPerMm);
    // The 1e6 height lets the bounding rectangle grow as tall as the wrapped text needs.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, inner, 1e6), Flags(style), text);
    return bounds.height() / kMeasureDotsPerMm + 2 * kPaddingY;
}

// Points to mm with 1.2 line spacing: 9 pt gives 9 × 0.3528 × 1.2 ≈ 3.81 mm.
double LineHeight(const ObjectFont& font) { return font.size * kPointMm * 1.2; }

}  // namespace TextLayout
