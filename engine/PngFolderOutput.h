#pragma once

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include "engine/LabelFormat.h"
#include "engine/LabelPages.h"

// Every label as a PNG file of its own in a folder, label-0001.png onwards, at
// the format's resolution: for scripts and tests that look at labels without
// a printer.
class PngFolderOutput : public LabelPages {
  public:
    // Makes the folder when it is missing; throws Error when the name is taken
    // by something that is no folder, or the folder cannot be made.
    PngFolderOutput(const QString& folder, const engine::LabelFormat& format);
    ~PngFolderOutput() override;

    QPainter& NextPage() override;
    bool Finish() override;
    QString Describe() const override;

  private:
    // Writes the page in hand; each file is put in place whole.
    void SavePage();

    QDir folder_;
    const engine::LabelFormat& format_;
    QImage page_;
    QPainter painter_;
    int pages_ = 0;
};
