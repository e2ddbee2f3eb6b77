#include "engine/LabelOutput.h"

#include <QDir>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "labels/EnginePdfOutput.h"

namespace {

QPageLayout LabelPage(const engine::LabelFormat& format) {
    const QPageSize size(QSizeF(format.width, format.height + format.gap), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

bool IsPdfName(const QString& printer) {
    return printer.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

}  // namespace

LabelOutput::LabelOutput(const QString& printer, const engine::LabelFormat& format,
                         const QString& docName) {
    const bool ownOutput = printer == QLatin1String(kEnginePdfOutput);
    if (ownOutput || IsPdfName(printer)) {
        const QString path = ownOutput ? QStringLiteral("labels.pdf") : printer;
        auto pdf = std::make_unique<QPdfWriter>(path);
        pdf->setResolution(format.dpi);
        pdf->setPageLayout(LabelPage(format));
        pdf->setTitle(docName);
        pdf->setCreator(QStringLiteral("MPRINT"));
        description_ = QStringLiteral("PDF file ") + QDir::current().absoluteFilePath(path);
        device_ = std::move(pdf);
        return;
    }
    // QPrinter takes an unknown name without a word and prints on the default
    // printer, so the name is checked first.
    const QStringList known = QPrinterInfo::availablePrinterNames();
    if (!known.contains(printer)) {
        throw Error("unknown printer \"" + printer.toStdString() + "\" (known: " +
                    (known.isEmpty() ? std::string("none")
                                     : known.join(QStringLiteral(", ")).toStdString()) +
                    ")");
    }
    auto queue = std::make_unique<QPrinter>(QPrinter::HighResolution);
    queue->setOutputFormat(QPrinter::NativeFormat);
    queue->setPrinterName(printer);
    queue->setResolution(format.dpi);
    queue->setFullPage(true);
    queue->setPageLayout(LabelPage(format));
    queue->setDocName(docName);
    queue->setCreator(QStringLiteral("MPRINT"));
    description_ = QStringLiteral("printer ") + printer;
    device_ = std::move(queue);
}

LabelOutput::~LabelOutput() {
    if (painter_.isActive()) painter_.end();
}

QPainter& LabelOutput::NextPage() {
    if (pages_ == 0) {
        if (!painter_.begin(device_.get()))
            throw Error("cannot open the output: " + description_.toStdString());
    } else if (!device_->newPage()) {
        throw Error("the output refused a new page: " + description_.toStdString());
    }
    ++pages_;
    return painter_;
}

bool LabelOutput::Finish() {
    if (!painter_.isActive()) return true;
    return painter_.end();
}
