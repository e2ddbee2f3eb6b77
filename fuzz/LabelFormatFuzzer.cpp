// A format file as the engine, the preview and the format editor read it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "engine/FormatLine.h"
#include "engine/LabelFormat.h"
#include "fuzz/FuzzCheck.h"

namespace {

// NaN and infinities fail isfinite, so a value that is not finite is never in range.
bool InRange(double value, double lowest, double highest) {
    return std::isfinite(value) && value >= lowest && value <= highest;
}

// Positions lie within kMaxLength of the origin either way, and rotation within one full turn
// either way.
void CheckPlacement(const engine::Placement& at) {
    FUZZ_CHECK(InRange(at.x, -engine::kMaxLength, engine::kMaxLength));
    FUZZ_CHECK(InRange(at.y, -engine::kMaxLength, engine::kMaxLength));
    // A line's extent runs from one end to the other, so it may be negative.
    FUZZ_CHECK(InRange(at.width, -2 * engine::kMaxLength, 2 * engine::kMaxLength));
    FUZZ_CHECK(InRange(at.height, -2 * engine::kMaxLength, 2 * engine::kMaxLength));
    FUZZ_CHECK(InRange(at.rotate, -360, 360));
}

void CheckFields(const engine::ValueTemplate& value) {
    // Each piece's field index must be 0 to 8 inclusive.
    for (const engine::ValuePiece& piece : value) FUZZ_CHECK(piece.field >= 0 && piece.field <= 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LabelFormat format;
    try {
        format = engine::ParseLabelFormat(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const engine::FormatError& error) {
        // A refused format passes as long as its error carries a line number of 0 or more.
        FUZZ_CHECK(error.line() >= 0);
        return 0;
    }
    // Whatever is accepted gives a page of paper that exists, with room inside the margins.
    FUZZ_CHECK(InRange(format.width, 1, engine::kMaxLength));
    FUZZ_CHECK(InRange(format.height, 1, engine::kMaxLength));
    FUZZ_CHECK(InRange(format.gap, 0, 100));
    FUZZ_CHECK(format.dpi >= 72 && format.dpi <= 2400);
    FUZZ_CHECK(format.marginLeft >= 0 && format.marginRight >= 0 && format.marginTop >= 0 &&
               format.marginBottom >= 0);
    // The margins must leave some width: with width 50, a left and right margin of 25 each are
    // refused, because the test is strict.
    FUZZ_CHECK(format.marginLeft + format.marginRight < format.width);
    FUZZ_CHECK(format.marginTop + format.marginBottom < format.height);
    for (const engine::FormatItem& item : format.items) {
        // std::visit calls the lambda once with the item's own type. Text is checked for size and
        // fields, barcodes and pictures for fields, and any other type for its thickness.
        std::visit(
            [](const auto& each) {
                CheckPlacement(each.at);
                using Item = std::decay_t<decltype(each)>;
                if constexpr (std::is_same_v<Item, engine::TextItem>) {
                    FUZZ_CHECK(InRange(each.size, 0.5, 1000));
                    CheckFields(each.value);
                } else if constexpr (std::is_same_v<Item, engine::BarcodeItem> ||
                                     std::is_same_v<Item, engine::PictureItem>) {
                    CheckFields(each.value);
                } else {
                    // Every type not named above must have a thickness member, or this branch does
                    // not compile.
                    FUZZ_CHECK(InRange(each.thickness, 0, engine::kMaxLength));
                }
            },
            item);
    }
    return 0;
}
