#pragma once

#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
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
    // Throws Error for an unknown printer.
    LabelOutput(const QString& printer, const engine::LabelFormat& format, const QString& docName);
    ~LabelOutput();

    // The painter for a new page; throws Error when the output cannot be opened.
    QPainter& NextPage();
    // Ends the job; false when the device reported a failure.
    bool Finish();
    QString Describe() const { return description_; }
    int pages() const { return pages_; }

  private:
    std::unique_ptr<QPagedPaintDevice> device_;
    QPainter painter_;
    QString description_;
    int pages_ = 0;
};
