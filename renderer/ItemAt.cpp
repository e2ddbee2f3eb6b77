/*
 * Finds the item under a point by carrying the point into each item's own frame, using the inverse
 * of the translate-then-rotate that painting applies, and testing it against an area chosen by
 * item kind.
 */
#include "renderer/ItemAt.h"

#include <QRectF>
#include <QTransform>
#include <variant>

namespace {

constexpr double kReach = 0.8;          // millimetres around a thin item
constexpr double kTextWithoutBox = 10;  // what a text of no width is taken to cover

// The item's area in its own turned coordinates, before rotation.
QRectF AreaOf(const engine::FormatItem& item) {
    return std::visit(
        [](const auto& each) {
            using Item = std::decay_t<decltype(each)>;
            const engine::Placement& at = each.at;
            if constexpr (std::is_same_v<Item, engine::LineItem>) {
                // normalized() turns a line running up or left, with a negative width or height,
                // into a positive rectangle before kReach is added.
                return QRectF(0, 0, at.width, at.height)
                    .normalized()
                    .adjusted(-kReach, -kReach, kReach, kReach);
            } else if constexpr (std::is_same_v<Item, engine::TextItem>) {
                const double width = at.width > 0 ? at.width : kTextWithoutBox;
                // With no height, a text is taken as one line of 1.4 times its point size: 10
                // points gives 10 × 25.4 / 72 × 1.4 ≈ 4.94 mm.
                const double height = at.height > 0 ? at.height : each.size * 25.4 / 72 * 1.4;
                return QRectF(0, 0, width, height);
            } else {
                return QRectF(0, 0, at.width, at.height).adjusted(-kReach, -kReach, kReach, kReach);
            }
        },
        item);
}

}  // namespace

int ItemAt(const engine::LabelFormat& format, double x, double y) {
    // The last item is tried first, since items are painted in order and a later one lies on top.
    for (int i = static_cast<int>(format.items.size()) - 1; i >= 0; --i) {
        const engine::FormatItem& item = format.items[static_cast<size_t>(i)];
        const engine::Placement& at =
            std::visit([](const auto& each) -> const engine::Placement& { return each.at; }, item);
        QTransform placed;
        placed.translate(at.x, at.y);
        placed.rotate(at.rotate);
        if (AreaOf(item).contains(placed.inverted().map(QPointF(x, y)))) return i;
    }
    return -1;
}
