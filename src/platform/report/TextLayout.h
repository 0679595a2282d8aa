#pragma once
#include "PreparedReport.h"
#include <QFont>

// How texts of report objects are fitted into their rectangles, shared by the engine (measuring),
// the painter and the designer so that all three agree.
namespace TextLayout {
constexpr double kPaddingX = 0.5;  // mm between a text and its rectangle, left and right
constexpr double kPaddingY = 0.3;  // mm, top and bottom
constexpr double kPointMm = 25.4 / 72.0;

QFont ToQFont(const ObjectFont& font);
int Flags(const ItemStyle& style);
// The rectangle the text is drawn into, inside the object's rectangle.
QRectF TextRect(const QRectF& rect);
// The height (mm) an object needs to show all of its text at the given width (mm), padding included.
double NeededHeight(const QString& text, const ItemStyle& style, double width);
// The height (mm) of one line of the font (a bar code's text line).
double LineHeight(const ObjectFont& font);
}
