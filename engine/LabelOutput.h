#pragma once

#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <stdexcept>

#include "engine/LabelFormat.h"

// Where the labels go: a PDF file or a CUPS queue, one page per label. Pages
// are handed to the device as they are drawn.
class LabelOutput {
  public:
    class Error : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // kEnginePdfOutput writes labels.pdf in the working folder, a name ending in .pdf
    // writes that file, any other name must be a printer that CUPS knows.
    // Throws Error for an unknown printer, and for a PDF name that is a symbolic
    // link or not a regular file.
    LabelOutput(const QString& printer, const engine::LabelFormat& format, const QString& docName);
    ~LabelOutput();

    // The painter for a new page; throws Error when the output cannot be opened.
    QPainter& NextPage();
    // Ends the job; false when the device reported a failure, Error when the PDF
    // file could not be written whole. A PDF is written to
    // a temporary file beside its name and put in place only when complete, so a
    // full disk leaves the last complete PDF, not half of a new one.
    bool Finish();
    QString Describe() const { return description_; }
    int pages() const { return pages_; }

  private:
    void PlacePdf();
    // Why the PDF file took no more bytes, e.g. a full disk.
    void ThrowIfPdfFailed();

    std::unique_ptr<QTemporaryFile> pdfFile_;
    QString pdfPath_;
    std::unique_ptr<QPagedPaintDevice> device_;
    QPainter painter_;
    QString description_;
    int pages_ = 0;
};
