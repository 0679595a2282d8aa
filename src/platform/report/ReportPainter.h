#pragma once
#include "PreparedReport.h"
#include <QPainter>

// Paints prepared pages with a QPainter onto any paint device: a printer, a PDF writer or an image
// for the screen. Fonts are resolved against the device's resolution, so `dotsPerMm` must match
// the device (logicalDpiX / 25.4); further zoom goes into the painter's transform.
namespace ReportPainter {
void PaintPage(QPainter& painter, const PreparedPage& page, double dotsPerMm);
void PaintItem(QPainter& painter, const PreparedItem& item, double dotsPerMm);
// Dots per millimetre of a paint device.
double DotsPerMm(const QPaintDevice& device);
}
