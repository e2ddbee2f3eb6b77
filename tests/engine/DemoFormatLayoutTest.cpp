// The demo formats are what a new site starts from: their barcodes must scan,
// so nothing may be drawn over them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "engine/LabelFormat.h"

namespace {

struct Box {
    double left, top, right, bottom;
};

// Frames and rules (boxes, lines) may cross anything; text, pictures and
// barcodes have a box of their own.
std::optional<Box> ItemBox(const engine::FormatItem& item) {
    if (std::holds_alternative<engine::LineItem>(item) ||
        std::holds_alternative<engine::BoxItem>(item)) {
        return std::nullopt;
    }
    const engine::Placement at = std::visit([](const auto& any) { return any.at; }, item);
    return Box{at.x, at.y, at.x + at.width, at.y + at.height};
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class DemoFormatLayout : public testing::TestWithParam<const char*> {};

TEST_P(DemoFormatLayout, BarcodesLieOnTheLabelClearOfOtherItems) {
    const engine::LabelFormat format =
        engine::LoadLabelFormat(std::string(DEMO_FORMATS "/") + GetParam() + ".fmt");
    for (std::size_t i = 0; i < format.items.size(); ++i) {
        if (!std::holds_alternative<engine::BarcodeItem>(format.items[i])) continue;
        const Box barcode = *ItemBox(format.items[i]);
        EXPECT_GE(barcode.left, 0);
        EXPECT_GE(barcode.top, 0);
        EXPECT_LE(barcode.right, format.width);
        EXPECT_LE(barcode.bottom, format.height);
        for (std::size_t j = 0; j < format.items.size(); ++j) {
            const std::optional<Box> other = ItemBox(format.items[j]);
            if (j == i || !other) continue;
            EXPECT_FALSE(Overlap(barcode, *other)) << "the barcode of line " << format.itemLines[i]
                                                   << " overlaps line " << format.itemLines[j];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoFormatLayout, testing::Values("small", "medium", "large"));

}  // namespace
