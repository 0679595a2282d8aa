#pragma once
#include "PreparedReport.h"
#include <QPainter>

// Paints prepared pages with a QPainter onto any paint device: a printer, a PDF writer or an image
// for the screen. Fonts are resolved against the device's resolution, so `dotsPerMm` must match
// the device (logicalDpiX / 25.4); further zoom goes into the painter's transform.
namespace ReportPainter {
void PaintPage(QPainter& painter, const PreparedPage& page, double dotsPerMm);
// Paints only the items that reach into `areaMm` (a part of the page exposed on the screen), so
// that a strip scrolled into view or a text drawn again costs no more than its own items.
void PaintPage(QPainter& painter, const PreparedPage& page, double dotsPerMm, const QRectF& areaMm);
// The part of the page (mm) an item may paint on: its box and the half of a frame or line beyond it.
QRectF Reach(const PreparedItem& item);
void PaintItem(QPainter& painter, const PreparedItem& item, double dotsPerMm);
// Dots per millimetre of a paint device.
double DotsPerMm(const QPaintDevice& device);
}
