/*
 * Encodes text with zint into vector output and turns its dark rectangles into QRectFs scaled to a
 * requested size. Empty text or a failed encode returns an error message with no bars, and the
 * unique_ptr frees the symbol on every return path.
 */
#include "BarcodeEncoder.h"
#include <zint.h>
#include <algorithm>
#include <memory>

namespace {

int ZintSymbology(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Code128: return BARCODE_CODE128;
    case Symbology::Code39: return BARCODE_CODE39;
    case Symbology::Ean13: return BARCODE_EANX;
    case Symbology::QrCode: return BARCODE_QRCODE;
    }
    // Reached only for a value outside the enum; it falls back to Code 128.
    return BARCODE_CODE128;
}

bool IsTwoDimensional(Symbology symbology) { return symbology == Symbology::QrCode; }

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

BarcodeEncoder::Result BarcodeEncoder::Encode(Symbology symbology, const QString& data, const QSizeF& size)
{
    Result result;
    if (data.isEmpty()) {
        result.error = QStringLiteral("条形码内容为空");
        return result;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = ZintSymbology(symbology);
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    // Quiet zones and human-readable text are left off so the bars alone fill the size; callers
    // reserve room for the text themselves.
    symbol->output_options |= BARCODE_NO_QUIET_ZONES;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                     int(utf8.size()), 0);
    // Results below ZINT_ERROR are warnings and still count as success.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        result.error = QString::fromUtf8(symbol->errtxt);
        return result;
    }
    const zint_vector& v = *symbol->vector;
    // A symbol with no extent returns an empty result and no error.
    if (v.width <= 0 || v.height <= 0) return result;
    double sx = size.width() / v.width, sy = size.height() / v.height;
    double ox = 0, oy = 0;
    // A 21×21 QR symbol in a 42×30 area gives sx 2 and sy about 1.43; both become 1.43, leaving 12
    // units split 6 on each side.
    if (IsTwoDimensional(symbology)) {
        sx = sy = std::min(sx, sy);
        ox = (size.width() - v.width * sx) / 2;
        oy = (size.height() - v.height * sy) / 2;
    }
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        if (r->colour <= 0 || r->colour == 7)  // foreground (or black)
            result.bars.emplace_back(ox + r->x * sx, oy + r->y * sy, r->width * sx, r->height * sy);
    return result;
}
