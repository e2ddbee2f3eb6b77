#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "preview/PreviewPages.h"

class QCheckBox;
class QComboBox;
class QStackedWidget;
class PreviewStrip;
class QLabel;
class QScrollArea;
class QToolButton;
class LabelPainter;
namespace engine {
struct LabelFormat;
}

// The labels of a print run before they print, one at a time or as a strip,
// drawn by the engine's own painter. It writes nothing and starts no engine:
// its Print button only asks for a new print run. It can open the format in
// the format editor.
class PreviewWindow : public QWidget {
    Q_OBJECT

  public:
    // lines: the job as DATA.TXT would hold it; formatPath: the format file the
    // engine would get (code page 950, as the settings hold it); appDir: the
    // program folder, ending in '/', where the format editor is.
    PreviewWindow(const std::vector<std::string>& lines, const std::string& formatPath,
                  const std::string& appDir, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int PageCount() const { return static_cast<int>(pages_.Pages().size()); }
    int CurrentPage() const { return current_; }  // counted from 0
    void ShowPage(int page);
    bool CurrentIsBlank() const;
    // The current label as drawn, at the format's resolution; null without a format.
    const QImage& Picture() const { return picture_; }

    QToolButton* FirstBTN;
    QToolButton* PreviousBTN;
    QToolButton* NextBTN;
    QToolButton* LastBTN;
    QComboBox* ZoomCBX;
    QLabel* CountLBL;
    QLabel* PictureLBL;
    QLabel* MessageLBL;
    std::vector<QLabel*> FieldLBLs;
    QToolButton* PrintBTN;
    QCheckBox* StripCHK;  // all labels one below the other
    QToolButton* EditFormatBTN;
    PreviewStrip* Strip;

  signals:
    // The operator wants the run printed as the list now stands.
    void PrintRequested();

  private:
    void BuildControls();
    void LoadFormat(const std::string& formatPath);
    void ShowPicture();
    QImage LabelPicture(int page, QStringList* problems) const;
    double Scale() const;  // shown pixels per dot of the format
    void ShowStrip(bool strip);
    void PlaceStrip();
    void EditFormat();

    PreviewPages pages_;
    std::unique_ptr<engine::LabelFormat> format_;
    std::unique_ptr<LabelPainter> painter_;
    QString formatProblem_;
    QString formatFile_;  // absolute, for the format editor
    QString appDir_;
    QString launchProblem_;
    QSize labelDots_;
    QScrollArea* scroll_ = nullptr;
    QScrollArea* stripScroll_ = nullptr;
    QStackedWidget* views_ = nullptr;
    QImage picture_;
    int current_ = 0;
};
