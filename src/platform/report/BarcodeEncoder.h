#pragma once
#include "ReportTypes.h"
#include <QRectF>
#include <QString>
#include <vector>

// Encodes bar codes with zint into dark rectangles that fill a given size.
class BarcodeEncoder {
public:
    struct Result {
        std::vector<QRectF> bars;  // in the units of the requested size, from its top-left corner
        QString error;             // why the data could not be encoded (bars then empty)
    };
    // 1D symbols are stretched over the whole size; 2D symbols keep square modules and are centred.
    static Result Encode(Symbology symbology, const QString& data, const QSizeF& size);
};
