/*
 * Opens where printed labels go: a PDF file or a named system printer, each a Qt paint device
 * whose page is one label plus its gap. The engine's own output name or any name ending in ".pdf"
 * writes to a temporary file beside the target; any other name must be a known printer. NextPage
 * begins the painter on its first call and asks for a new page on later ones; Finish ends the
 * painter and, for a PDF, syncs the temporary file and renames it onto the target. The order is
 * the constructor, NextPage for each label, then Finish; otherwise the PDF is not renamed into
 * place.
 */
#include "engine/LabelOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "labels/EnginePdfOutput.h"

namespace {

// The gap is part of the page so each label carries the feed after it: a 50 by 30 label with gap 3
// gives a 50 by 33 mm page. ExactMatch keeps the size from being matched to a nearby standard
// paper size.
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
    // This name writes labels.pdf in the working folder; any other name ending in .pdf is used as
    // the path.
    const bool ownOutput = printer == QLatin1String(kEnginePdfOutput);
    if (ownOutput || IsPdfName(printer)) {
        const QString path = ownOutput ? QStringLiteral("labels.pdf") : printer;
        pdfPath_ = QDir::current().absoluteFilePath(path);
        // In a shared working folder a link could send the labels over another file.
        const QFileInfo existing(pdfPath_);
        if (existing.isSymLink())
            throw Error(pdfPath_.toStdString() + " is a symbolic link; the PDF is not written");
        // A missing target is fine; an existing folder or device is refused.
        if (existing.exists() && !existing.isFile())
            throw Error(pdfPath_.toStdString() + " is not a regular file; the PDF is not written");
        // The temporary file is made in the target's folder under a dot-prefixed name, so the
        // final rename stays in one folder; QTemporaryFile replaces XXXXXX with a unique suffix.
        pdfFile_ =
            std::make_unique<QTemporaryFile>(existing.absolutePath() + QStringLiteral("/.") +
                                             existing.fileName() + QStringLiteral(".XXXXXX"));
        auto pdf = std::make_unique<QPdfWriter>(pdfFile_.get());
        // The device resolution follows the format's dpi, so painting units match the label's
        // dots.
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
    // Full page puts the painter's origin at the paper's corner, not at the printable area.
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
        // The file is made with the first page: a job of no labels leaves no PDF.
        if (pdfFile_ && !pdfFile_->open())
            throw Error("cannot write " + pdfFile_->fileTemplate().toStdString() + ": " +
                        pdfFile_->errorString().toStdString());
        if (!painter_.begin(device_.get()))
            throw Error("cannot open the output: " + description_.toStdString());
    } else if (!device_->newPage()) {
        // On a PDF a refused page may come from a full disk, and that cause is reported first.
        ThrowIfPdfFailed();
        throw Error("the output refused a new page: " + description_.toStdString());
    }
    ++pages_;
    return painter_;
}

void LabelOutput::ThrowIfPdfFailed() {
    if (pdfFile_ && pdfFile_->error() != QFileDevice::NoError)
        throw Error("cannot write the " + description_.toStdString() +
                    ": the file system took no more bytes (" +
                    pdfFile_->errorString().toStdString() + ")");
}

// A job that painted nothing returns true without placing any PDF. The flush comes before the
// error check so a failure on the last bytes is still seen, and the PDF is placed only when the
// painter ended well.
bool LabelOutput::Finish() {
    if (!painter_.isActive()) return true;
    const bool ended = painter_.end();
    if (pdfFile_) pdfFile_->flush();
    ThrowIfPdfFailed();
    if (!ended) return false;
    if (pdfFile_) PlacePdf();
    return true;
}

void LabelOutput::PlacePdf() {
    const auto fail = [this](const char* step) {
        throw Error(std::string("cannot ") + step + " the " + description_.toStdString() + ": " +
                    std::strerror(errno));
    };
    // The bytes are synced before the rename, so the PDF's name never stands on a file whose data
    // are not yet on disk.
    if (::fsync(pdfFile_->handle()) != 0) fail("write");
    // A temporary file is private; the PDF gets the permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(pdfFile_->handle(), 0666 & ~mask) != 0) fail("write");
    // rename() replaces the name itself and never follows a link put there meanwhile.
    if (std::rename(QFile::encodeName(pdfFile_->fileName()).constData(),
                    QFile::encodeName(pdfPath_).constData()) != 0)
        fail("put in place");
    // The file now lives under the target name, so the temporary-file object must not remove it
    // when it is destroyed.
    pdfFile_->setAutoRemove(false);
}
