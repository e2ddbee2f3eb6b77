/*
 * Draws each label into an image and saves it as a PNG file in a folder. A page is kept in hand
 * while the caller draws on it. It is written only when the next page is asked for or when Finish
 * is called, so the painter is active exactly while a page waits to be saved. Each file is written
 * through QSaveFile.
 */
#include "engine/PngFolderOutput.h"

#include <QFileInfo>
#include <QSaveFile>

#include "renderer/LabelImage.h"

// A relative folder name is taken relative to the working folder at construction time.
PngFolderOutput::PngFolderOutput(const QString& folder, const engine::LabelFormat& format)
    : folder_(QDir::current().absoluteFilePath(folder)), format_(format) {
    const QFileInfo info(folder_.absolutePath());
    if (info.exists() && !info.isDir())
        throw Error(folder_.absolutePath().toStdString() + " is not a folder; no label written");
    // mkpath(".") makes the folder and any missing parents, and it succeeds when the folder
    // already exists.
    if (!folder_.mkpath(QStringLiteral(".")))
        throw Error("cannot make the folder " + folder_.absolutePath().toStdString());
}

// A page still in hand at destruction is dropped, not saved; only Finish writes the last page.
PngFolderOutput::~PngFolderOutput() {
    if (painter_.isActive()) painter_.end();
}

QString PngFolderOutput::Describe() const {
    return QStringLiteral("PNG files in ") + folder_.absolutePath();
}

QPainter& PngFolderOutput::NextPage() {
    if (painter_.isActive()) SavePage();
    page_ = BlankLabelImage(format_, format_.dpi);
    if (!painter_.begin(&page_)) throw Error("cannot draw a label image");
    // pages_ is counted before the page is saved, so SavePage names the first page label-0001.png.
    // The 12th page becomes label-0012.png.
    ++pages_;
    return painter_;
}

void PngFolderOutput::SavePage() {
    painter_.end();
    const QString name = QStringLiteral("label-%1.png").arg(pages_, 4, 10, QLatin1Char('0'));
    QSaveFile file(folder_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || !page_.save(&file, "PNG") || !file.commit())
        throw Error("cannot write " + file.fileName().toStdString() + ": " +
                    file.errorString().toStdString());
}

// Always returns true, because a write failure is thrown from SavePage instead. A second call
// finds the painter ended and writes nothing.
bool PngFolderOutput::Finish() {
    if (painter_.isActive()) SavePage();
    return true;
}
