/*
 * Draws labels from a format in two steps. Prepare fills each item's value from one record's
 * fields, encodes barcodes and loads pictures, and collects what could not be made as problems.
 * Paint then draws that prepared label onto any painter, as often as needed, without redoing that
 * work. Each item is moved to its corner and rotated, and sized in dots from the device's logical
 * resolution. Pictures stay cached per path for the painter's lifetime, and the painter holds the
 * format by reference, so the format must outlive it.
 */
#include "renderer/LabelPainter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <cmath>

#include "engine/InputFile.h"
#include "platform/ChineseFont.h"

namespace {

using engine::FormatItem;

constexpr double kSmallestShrink = 0.25;

QFont LabelFont(const QString& family, double points, bool bold) {
    QFont font;
    // The fallback family after the item's own font supplies characters that the named font lacks.
    font.setFamilies({family, QString::fromLatin1(kChineseFallbackFont)});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Moves the painter to an item's corner, in device dots, turned by its rotation.
void PlaceAt(QPainter& painter, const engine::Placement& at, double dpmm) {
    painter.translate(at.x * dpmm, at.y * dpmm);
    // The rotation, in degrees, comes after the move, so the item turns about its own top-left
    // corner.
    if (at.rotate != 0) painter.rotate(at.rotate);
}

void PaintText(QPainter& painter, const engine::TextItem& item, const QString& text, double dpmm) {
    if (text.isEmpty()) return;
    QFont font = LabelFont(QString::fromStdString(item.font), item.size, item.bold);
    QFontMetricsF metrics(font, painter.device());
    const double boxWidth = item.at.width * dpmm;
    double advance = metrics.horizontalAdvance(text);
    // Shrinking only scales down, and never below a quarter. A 300-dot box holding 600 dots of
    // text gives a factor of 0.5. With 1500 dots the factor is 0.2, which is held at 0.25, so that
    // text stays wider than the box.
    if (item.shrink && advance > boxWidth) {
        const double factor = std::max(boxWidth / advance, kSmallestShrink);
        font.setPointSizeF(item.size * factor);
        metrics = QFontMetricsF(font, painter.device());
        advance = metrics.horizontalAdvance(text);
    }
    // A zero width lets the rectangle take the text's own advance, which leaves the alignment no
    // room to act. A zero height takes the font's line height instead.
    const double width = boxWidth > 0 ? boxWidth : advance;
    const double height = item.at.height > 0 ? item.at.height * dpmm : metrics.height();
    Qt::Alignment align = Qt::AlignVCenter;
    switch (item.align) {
        case engine::TextAlign::Left:
            align |= Qt::AlignLeft;
            break;
        case engine::TextAlign::Center:
            align |= Qt::AlignHCenter;
            break;
        case engine::TextAlign::Right:
            align |= Qt::AlignRight;
            break;
    }
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, width, height), align | Qt::TextSingleLine, text);
}

// Whole dots per module where the box allows it: a printed barcode with bars
// of uneven width reads badly.
double DotsPerModule(double boxDots, double modules) {
    const double exact = boxDots / modules;
    // Below one dot per module the exact fraction is kept so the symbol still fits. 400 dots for
    // 95 modules gives 4.21, floored to 4; 60 dots for 95 modules stays 0.63.
    return exact >= 1 ? std::floor(exact) : exact;
}

void PaintBarcode(QPainter& painter, const engine::BarcodeItem& item,
                  const engine::BarcodeSymbol& symbol, const QString& text, double dpmm) {
    const double boxWidth = item.at.width * dpmm;
    double boxHeight = item.at.height * dpmm;
    double textHeight = 0;
    if (item.readable && symbol.linear) {
        // The readable line under a linear barcode takes 22% of the box height. A 100-dot box
        // keeps 78 dots for bars and 22 for text, which is set at 17 pixels.
        textHeight = boxHeight * 0.22;
        boxHeight -= textHeight;
    }
    double moduleWidth = 0;
    double moduleHeight = 0;
    if (symbol.linear) {
        moduleWidth = DotsPerModule(boxWidth, symbol.width);
        // A linear symbol has height 1, so each bar scaled by the whole bar height runs from top
        // to bottom.
        moduleHeight = boxHeight;
    } else {
        // Two-dimensional modules stay square, sized by whichever side is tighter.
        moduleWidth = std::min(DotsPerModule(boxWidth, symbol.width),
                               DotsPerModule(boxHeight, symbol.height));
        moduleHeight = moduleWidth;
    }
    // Bars are centred across the box only. With 4-dot modules, 95 modules take 380 of 400 dots,
    // so the bars start 10 dots in.
    const double left = (boxWidth - moduleWidth * symbol.width) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const engine::BarcodeSymbol::Bar& bar : symbol.bars) {
        painter.drawRect(QRectF(left + bar.x * moduleWidth, bar.y * moduleHeight,
                                bar.width * moduleWidth, bar.height * moduleHeight));
    }
    if (textHeight > 0) {
        QFont font = LabelFont(QStringLiteral("DejaVu Sans Mono"), 8, false);
        font.setPixelSize(std::max(1, static_cast<int>(textHeight * 0.8)));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, boxHeight, boxWidth, textHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

void PaintPicture(QPainter& painter, const engine::PictureItem& item, const QImage& image,
                  double dpmm) {
    if (image.isNull()) return;
    const QSizeF box(item.at.width * dpmm, item.at.height * dpmm);
    // The image is scaled to fit inside the box with its aspect kept, then centred, so an image of
    // another shape leaves margins on two sides.
    const QSizeF fitted = QSizeF(image.size()).scaled(box, Qt::KeepAspectRatio);
    const QPointF corner((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2);
    painter.drawImage(QRectF(corner, fitted), image);
}

void PaintLine(QPainter& painter, const engine::LineItem& item, double dpmm) {
    // FlatCap ends the stroke exactly at both points instead of extending it by half its
    // thickness.
    painter.setPen(QPen(Qt::black, item.thickness * dpmm, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(0, 0), QPointF(item.at.width * dpmm, item.at.height * dpmm));
}

void PaintBox(QPainter& painter, const engine::BoxItem& item, double dpmm) {
    painter.setPen(
        QPen(Qt::black, item.thickness * dpmm, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(item.fill ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    painter.drawRect(QRectF(0, 0, item.at.width * dpmm, item.at.height * dpmm));
}

const engine::Placement& PlacementOf(const FormatItem& item) {
    return std::visit([](const auto& each) -> const engine::Placement& { return each.at; }, item);
}

}  // namespace

LabelPainter::LabelPainter(const engine::LabelFormat& format, const QString& formatDir)
    : format_(format), formatDir_(formatDir) {}

const QImage& LabelPainter::Picture(const QString& path, QStringList& problems) {
    auto found = pictures_.find(path);
    // A path seen before returns the cached image, which is null if that load failed, so no new
    // problem is added.
    if (found != pictures_.end()) return *found;
    QString file = path;
    // A relative path is first tried as given, against the working folder; only when nothing is
    // there is it taken from formatDir.
    if (QFileInfo(path).isRelative() && !QFileInfo::exists(path))
        file = QDir(formatDir_).filePath(path);
    QImage image;
    QString reason;
    try {
        QByteArray bytes = QByteArray::fromStdString(
            engine::ReadInputFile(file.toStdString(), engine::kMaxPictureBytes));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        image = reader.read();
        if (image.isNull()) reason = reader.errorString();
    } catch (const engine::InputFileError& error) {
        reason = QString::fromUtf8(error.what());
    }
    if (image.isNull()) {
        // Said once per picture, not once per label.
        problems << QStringLiteral("picture %1 cannot be read (%2); labels are printed without it")
                        .arg(path, reason);
    }
    return *pictures_.insert(path, image);
}

PreparedLabel LabelPainter::Prepare(const std::vector<std::string>& utf8Fields) {
    PreparedLabel label;
    for (const FormatItem& formatItem : format_.items) {
        PreparedLabel::Item item;
        // The item points into format_.items, so a prepared label can only be used while that
        // format lives and stays unchanged.
        item.format = &formatItem;
        if (const auto* text = std::get_if<engine::TextItem>(&formatItem)) {
            item.text = QString::fromStdString(engine::ExpandValue(text->value, utf8Fields));
        } else if (const auto* barcode = std::get_if<engine::BarcodeItem>(&formatItem)) {
            const std::string value = engine::ExpandValue(barcode->value, utf8Fields);
            item.text = QString::fromStdString(value);
            try {
                // On failure, barcode stays empty and Paint leaves that item out; the problem
                // names the expanded value.
                item.barcode = engine::EncodeBarcode(barcode->kind, value);
            } catch (const std::exception& error) {
                label.problems << QStringLiteral("barcode \"%1\" not printed: %2")
                                      .arg(item.text, QString::fromUtf8(error.what()));
            }
        } else if (const auto* picture = std::get_if<engine::PictureItem>(&formatItem)) {
            // An empty path is a label without that picture, as field 5 is
            // empty for parts that carry no RoHS mark.
            const QString path =
                QString::fromStdString(engine::ExpandValue(picture->value, utf8Fields));
            if (!path.isEmpty()) item.picture = Picture(path, label.problems);
        }
        label.items.push_back(std::move(item));
    }
    return label;
}

void LabelPainter::Paint(QPainter& painter, const PreparedLabel& label) const {
    const double dpmm = painter.device()->logicalDpiX() / 25.4;
    painter.save();
    // With antialiasing off, edges are drawn as solid dots rather than blended grey.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The clip is the label less its four margins, so nothing is drawn in the margins.
    painter.setClipRect(QRectF(format_.marginLeft * dpmm, format_.marginTop * dpmm,
                               (format_.width - format_.marginLeft - format_.marginRight) * dpmm,
                               (format_.height - format_.marginTop - format_.marginBottom) * dpmm));
    for (const PreparedLabel::Item& item : label.items) {
        // Each item saves and restores the painter, so its translation, rotation, pen and brush do
        // not carry over to the next item.
        painter.save();
        PlaceAt(painter, PlacementOf(*item.format), dpmm);
        if (const auto* text = std::get_if<engine::TextItem>(item.format)) {
            PaintText(painter, *text, item.text, dpmm);
        } else if (const auto* barcode = std::get_if<engine::BarcodeItem>(item.format)) {
            if (item.barcode) PaintBarcode(painter, *barcode, *item.barcode, item.text, dpmm);
        } else if (const auto* picture = std::get_if<engine::PictureItem>(item.format)) {
            PaintPicture(painter, *picture, item.picture, dpmm);
        } else if (const auto* line = std::get_if<engine::LineItem>(item.format)) {
            PaintLine(painter, *line, dpmm);
        } else if (const auto* box = std::get_if<engine::BoxItem>(item.format)) {
            PaintBox(painter, *box, dpmm);
        }
        painter.restore();
    }
    painter.restore();
}
