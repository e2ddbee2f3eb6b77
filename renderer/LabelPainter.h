#pragma once

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <variant>
#include <vector>

#include "engine/LabelFormat.h"
#include "renderer/BarcodeSymbol.h"

// One record made ready to draw: values filled in, barcodes encoded, pictures
// loaded. Its copies are then drawn from it without doing that again.
struct PreparedLabel {
    struct Item {
        const engine::FormatItem* format = nullptr;
        QString text;
        std::optional<engine::BarcodeSymbol> barcode;
        QImage picture;
    };
    std::vector<Item> items;
    QStringList problems;  // what will be missing from the label
};

class LabelPainter {
  public:
    // Relative picture paths are looked up in the working folder, then in formatDir.
    LabelPainter(const engine::LabelFormat& format, const QString& formatDir);

    PreparedLabel Prepare(const std::vector<std::string>& utf8Fields);
    void Paint(QPainter& painter, const PreparedLabel& label) const;

  private:
    const QImage& Picture(const QString& path, QStringList& problems);
    const engine::LabelFormat& format_;
    QString formatDir_;
    QHash<QString, QImage> pictures_;  // a missing one is kept as a null image
};
