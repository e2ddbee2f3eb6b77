/*
 * Sizes a white RGB image to one label at a given resolution and has LabelPainter draw a prepared
 * label onto it.
 */
#include "renderer/LabelImage.h"

#include <QPainter>
#include <cmath>

#include "renderer/LabelPainter.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kInchesPerMetre = 1000 / kMillimetresPerInch;

int Dots(double millimetres, int dpi) {
    // Rounds to the nearest dot and never goes below one: 50 mm at 203 dpi is 399.6, so 400 dots.
    return std::max(1, static_cast<int>(std::lround(millimetres * dpi / kMillimetresPerInch)));
}

}  // namespace

QImage BlankLabelImage(const engine::LabelFormat& format, int dpi) {
    QImage image(Dots(format.width, dpi), Dots(format.height, dpi), QImage::Format_RGB32);
    // The painter measures items and fonts by the device's resolution.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi * kInchesPerMetre));
    // 203 dpi gives 7992 dots per metre, which Qt reports back as a logical resolution of 203 dpi.
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    return image;
}

QImage RenderLabel(const engine::LabelFormat& format, const LabelPainter& painter,
                   const PreparedLabel& label, int dpi) {
    QImage image = BlankLabelImage(format, dpi);
    QPainter onImage(&image);
    painter.Paint(onImage, label);
    return image;
}
