/*
 * Encodes a value with libzint and returns its bars in module units. The symbol is built at scale
 * 1 with quiet zones and no readable text, then drawn in zint's vector form. Every rectangle is
 * divided by the width of the narrowest bar. Linear codes get a height of 1 with bars that span
 * it, so the caller sets the bar height itself.
 */
#include "renderer/BarcodeSymbol.h"

#include <zint.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {

int Symbology(BarcodeKind kind) {
    switch (kind) {
        case BarcodeKind::Code128:
            return BARCODE_CODE128;
        case BarcodeKind::QrCode:
            return BARCODE_QRCODE;
        case BarcodeKind::DataMatrix:
            return BARCODE_DATAMATRIX;
    }
    // Reached only for a value outside the listed kinds.
    return BARCODE_CODE128;
}

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

BarcodeSymbol EncodeBarcode(BarcodeKind kind, const std::string& data) {
    if (data.empty()) throw std::runtime_error("the barcode value is empty");
    // The unique_ptr frees the symbol on every throw below as well as on return.
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) throw std::runtime_error("libzint cannot allocate a symbol");
    symbol->symbology = Symbology(kind);
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;  // the label draws its own readable text
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->scale = 1;
    const int result =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    // Results below ZINT_ERROR are warnings, and the symbol is still used.
    if (result >= ZINT_ERROR) throw std::runtime_error(symbol->errtxt);
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR)
        throw std::runtime_error(symbol->errtxt);

    const zint_vector* vector = symbol->vector;
    // zint's vector unit depends on its scale; the narrowest bar is one module.
    double module = 0;
    // Example: if the narrowest rectangle is 2 units wide, a bar 6 units wide becomes 3 modules.
    for (const zint_vector_rect* r = vector->rectangles; r; r = r->next) {
        if (module == 0 || r->width < module) module = r->width;
    }
    // Guards the divisions by module below against zero.
    if (module <= 0) throw std::runtime_error("libzint drew no bars");

    BarcodeSymbol out;
    out.linear = kind == BarcodeKind::Code128;
    out.width = vector->width / module;
    out.height = out.linear ? 1 : vector->height / module;
    for (const zint_vector_rect* r = vector->rectangles; r; r = r->next) {
        if (out.linear) {
            out.bars.push_back({r->x / module, 0, r->width / module, 1});
        } else {
            out.bars.push_back(
                {r->x / module, r->y / module, r->width / module, r->height / module});
        }
    }
    return out;
}

}  // namespace engine
