#pragma once

#include <string>
#include <vector>

#include "engine/LabelFormat.h"

namespace engine {

// A barcode as dark rectangles, measured in modules, quiet zones included.
struct BarcodeSymbol {
    struct Bar {
        double x, y, width, height;
    };
    double width = 0;
    double height = 0;  // 1 for a linear barcode: its bars take the whole height
    bool linear = true;
    std::vector<Bar> bars;
};

// Encodes UTF-8 data with libzint; throws std::runtime_error with zint's reason.
BarcodeSymbol EncodeBarcode(BarcodeKind kind, const std::string& data);

}  // namespace engine
