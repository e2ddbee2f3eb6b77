/*
 * Builds the preview window. The constructor reads the lines into PreviewPages, lays out the
 * controls, loads the format and shows the first label, in that order, because ShowPage reads both
 * the controls and the format. ShowPage is the one refresh point: it clamps the page, sets the
 * buttons, count, fields and message line, redraws the picture and moves the strip's mark.
 * LabelPicture draws for both the single view and, through a callback, the strip. Scale turns the
 * zoom choice into shown pixels per format dot for both views.
 */
#include "preview/PreviewWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/LabelFormat.h"
#include "platform/Cp950Qt.h"
#include "preview/FormatEditorLauncher.h"
#include "preview/PreviewStrip.h"
#include "renderer/LabelImage.h"
#include "renderer/LabelPainter.h"

namespace {

// The fields of a record, in the order of the line.
const char* const kFieldNames[] = {"品號", "品名規格", "每張數量", "DATE CODE",
                                   "RoHS", "張數",     "標籤鍵",   "廠商代號"};

// Each zoom list item keeps its percent as item data, which Scale reads back.
constexpr int kZoomPercents[] = {50, 100, 150, 200, 300};

QToolButton* NavigationButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    return button;
}

}  // namespace

PreviewWindow::PreviewWindow(const std::vector<std::string>& lines, const std::string& formatPath,
                             const std::string& appDir, QWidget* parent)
    : QWidget(parent, Qt::Window), pages_(lines), appDir_(QString::fromStdString(appDir)) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("預覽"));
    BuildControls();
    LoadFormat(formatPath);
    ShowPage(0);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::BuildControls() {
    resize(860, 480);
    FirstBTN = NavigationButton(this, "FirstBTN", QStringLiteral("第一張"));
    PreviousBTN = NavigationButton(this, "PreviousBTN", QStringLiteral("上一張"));
    NextBTN = NavigationButton(this, "NextBTN", QStringLiteral("下一張"));
    LastBTN = NavigationButton(this, "LastBTN", QStringLiteral("最後一張"));
    CountLBL = new QLabel(this);
    CountLBL->setObjectName(QStringLiteral("CountLBL"));
    ZoomCBX = new QComboBox(this);
    ZoomCBX->setObjectName(QStringLiteral("ZoomCBX"));
    for (int percent : kZoomPercents) ZoomCBX->addItem(QStringLiteral("%1%").arg(percent), percent);
    // Twice the true size: a small label's text is readable at once.
    ZoomCBX->setCurrentIndex(ZoomCBX->findData(200));
    PrintBTN = NavigationButton(this, "PrintBTN", QStringLiteral("列 印"));
    StripCHK = new QCheckBox(QStringLiteral("連續顯示"), this);
    StripCHK->setObjectName(QStringLiteral("StripCHK"));
    EditFormatBTN = NavigationButton(this, "EditFormatBTN", QStringLiteral("編輯格式"));

    auto* bar = new QHBoxLayout;
    for (QWidget* widget : {static_cast<QWidget*>(FirstBTN), static_cast<QWidget*>(PreviousBTN),
                            static_cast<QWidget*>(CountLBL), static_cast<QWidget*>(NextBTN),
                            static_cast<QWidget*>(LastBTN)}) {
        bar->addWidget(widget);
    }
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("縮放:"), this));
    bar->addWidget(ZoomCBX);
    bar->addSpacing(16);
    bar->addWidget(StripCHK);
    bar->addStretch();
    bar->addWidget(EditFormatBTN);
    bar->addWidget(PrintBTN);

    PictureLBL = new QLabel;
    PictureLBL->setObjectName(QStringLiteral("PictureLBL"));
    PictureLBL->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(PictureLBL);
    scroll_->setWidgetResizable(true);
    // A grey ground, so that the edges of a white label show.
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: #808080; }"));
    PictureLBL->setStyleSheet(QStringLiteral("background: #808080;"));

    // The callback reads format_ and painter_ as they stand when the strip draws. Without a
    // format, LabelPicture returns a null image and the strip fills that place with white.
    Strip = new PreviewStrip([this](int page) { return LabelPicture(page, nullptr); });
    stripScroll_ = new QScrollArea(this);
    stripScroll_->setObjectName(QStringLiteral("StripArea"));
    stripScroll_->setWidget(Strip);
    stripScroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    stripScroll_->setStyleSheet(QStringLiteral("QScrollArea { background: #808080; }"));
    views_ = new QStackedWidget(this);
    views_->addWidget(scroll_);
    views_->addWidget(stripScroll_);

    auto* fields = new QFormLayout;
    for (const char* name : kFieldNames) {
        auto* value = new QLabel(this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(180);
        FieldLBLs.push_back(value);
        fields->addRow(QString::fromUtf8(name) + QLatin1Char(':'), value);
    }
    auto* body = new QHBoxLayout;
    body->addWidget(views_, 1);
    body->addLayout(fields);

    MessageLBL = new QLabel(this);
    MessageLBL->setObjectName(QStringLiteral("MessageLBL"));
    MessageLBL->setWordWrap(true);
    MessageLBL->setStyleSheet(QStringLiteral("color: #b00000;"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);
    layout->addWidget(MessageLBL);

    // Previous and Next may pass a page past either end; ShowPage clamps it.
    connect(FirstBTN, &QToolButton::clicked, this, [this] { ShowPage(0); });
    connect(PreviousBTN, &QToolButton::clicked, this, [this] { ShowPage(current_ - 1); });
    connect(NextBTN, &QToolButton::clicked, this, [this] { ShowPage(current_ + 1); });
    connect(LastBTN, &QToolButton::clicked, this, [this] { ShowPage(PageCount() - 1); });
    // A new zoom rescales the single picture and resizes the strip; PlaceStrip returns early while
    // the strip is off.
    connect(ZoomCBX, &QComboBox::currentIndexChanged, this, [this] {
        ShowPicture();
        PlaceStrip();
    });
    connect(StripCHK, &QCheckBox::toggled, this, &PreviewWindow::ShowStrip);
    connect(Strip, &PreviewStrip::PageClicked, this, &PreviewWindow::ShowPage);
    connect(EditFormatBTN, &QToolButton::clicked, this, &PreviewWindow::EditFormat);
    connect(PrintBTN, &QToolButton::clicked, this, &PreviewWindow::PrintRequested);
}

void PreviewWindow::LoadFormat(const std::string& formatPath) {
    const QString shownPath = ShownCp950(formatPath);
    // An empty path leaves formatFile_ empty, which keeps the edit button disabled.
    if (!formatPath.empty()) formatFile_ = QFileInfo(shownPath).absoluteFilePath();
    EditFormatBTN->setEnabled(!formatFile_.isEmpty());
    try {
        format_ = std::make_unique<engine::LabelFormat>(
            engine::LoadLabelFormat(FromCp950(formatPath).toStdString()));
    } catch (const std::exception& error) {
        // The labels are still counted and their fields shown.
        formatProblem_ = QStringLiteral("無法讀取標籤格式檔 %1: %2")
                             .arg(shownPath, QString::fromUtf8(error.what()));
        // format_ and painter_ stay null here; LabelPicture, Scale and PlaceStrip each check
        // format_ before using either.
        StripCHK->setEnabled(false);
        return;
    }
    // The blank label's size stands for every label, so the strip is laid out without drawing any
    // label.
    labelDots_ = BlankLabelImage(*format_, format_->dpi).size();
    // Pictures named relative to the format are found beside it, as the engine does.
    painter_ = std::make_unique<LabelPainter>(*format_, QFileInfo(shownPath).absolutePath());
}

bool PreviewWindow::CurrentIsBlank() const {
    if (PageCount() == 0) return false;
    // current_ is in range here because ShowPage clamps it whenever there is a page.
    return pages_.Lines().at(pages_.Pages().at(current_).line).blank;
}

void PreviewWindow::ShowPage(int page) {
    // Example with 5 pages: 7 becomes 4 and -1 becomes 0. With no pages, max(-1, 0) keeps the
    // upper bound at 0, so the clamp range stays valid.
    current_ = std::clamp(page, 0, std::max(PageCount() - 1, 0));
    const bool any = PageCount() > 0;
    FirstBTN->setEnabled(any && current_ > 0);
    PreviousBTN->setEnabled(any && current_ > 0);
    NextBTN->setEnabled(any && current_ < PageCount() - 1);
    LastBTN->setEnabled(any && current_ < PageCount() - 1);
    CountLBL->setText(QStringLiteral("第 %1 / %2 張").arg(any ? current_ + 1 : 0).arg(PageCount()));

    // The message is rebuilt from scratch on every call: the format problem, the label's problems,
    // the strip limit, then the launch problem. Problems from an earlier label therefore never
    // linger.
    QStringList problems;
    if (!formatProblem_.isEmpty()) problems << formatProblem_;
    const PreviewLine* line = any ? &pages_.Lines().at(pages_.Pages().at(current_).line) : nullptr;
    for (std::size_t field = 0; field < FieldLBLs.size(); ++field) {
        const bool shown = line && field < line->fields.size();
        FieldLBLs[field]->setText(shown ? QString::fromStdString(line->fields[field]) : QString());
    }
    // Only the current label's problems are collected; the strip's callback passes nullptr.
    picture_ = any ? LabelPicture(current_, &problems) : QImage();
    // When the widget height capped the strip, labels from ShownCount on have no place in it.
    if (StripCHK->isChecked() && current_ >= Strip->ShownCount()) {
        problems << QStringLiteral("連續顯示只列出前 %1 張").arg(Strip->ShownCount());
    }
    if (!launchProblem_.isEmpty()) problems << launchProblem_;
    MessageLBL->setText(problems.join(QLatin1Char('\n')));
    ShowPicture();
    Strip->SetCurrent(current_);
    // Scrolls the strip so the current label's centre shows with 16 pixels of room around it.
    if (StripCHK->isChecked() && current_ < Strip->ShownCount()) {
        const QRect place = Strip->PageRect(current_);
        stripScroll_->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 16,
                                    place.height() / 2 + 16);
    }
}

QImage PreviewWindow::LabelPicture(int page, QStringList* problems) const {
    // Also returns a null image for pages out of range, since the strip's callback may ask for any
    // index.
    if (!format_ || page < 0 || page >= PageCount()) return {};
    const PreviewLine& line = pages_.Lines().at(pages_.Pages().at(page).line);
    // A blank line is drawn as the format's empty label, with no fields to prepare.
    if (line.blank) return BlankLabelImage(*format_, format_->dpi);
    const PreparedLabel label = painter_->Prepare(line.fields);
    if (problems) *problems << label.problems;
    return RenderLabel(*format_, *painter_, label, format_->dpi);
}

double PreviewWindow::Scale() const {
    // 100% shows the label at its true size on a screen of 96 dots per inch.
    const double percent = ZoomCBX->currentData().toInt();
    // Example: at 200% with a 300 dpi format, 2 * 96 / 300 = 0.64 shown pixels per dot. Without a
    // format the scale is 0.
    return format_ ? percent / 100.0 * 96.0 / format_->dpi : 0.0;
}

void PreviewWindow::PlaceStrip() {
    if (!StripCHK->isChecked() || !format_) return;
    const double scale = Scale();
    Strip->SetPages(PageCount(),
                    QSize(qRound(labelDots_.width() * scale), qRound(labelDots_.height() * scale)));
}

void PreviewWindow::ShowStrip(bool strip) {
    // The stacked widget holds scroll_ at index 0 and stripScroll_ at index 1.
    views_->setCurrentWidget(strip ? static_cast<QWidget*>(stripScroll_) : scroll_);
    // Placed when first shown: a preview that stays one at a time lays out nothing.
    PlaceStrip();
    // Refreshes the page so the strip limit message and the scroll position follow the new mode.
    ShowPage(current_);
}

void PreviewWindow::EditFormat() {
    const std::optional<QString> problem = StartFormatEditor(appDir_, formatFile_);
    // A successful start clears the message left by an earlier failed start.
    launchProblem_ = problem ? QStringLiteral("無法啟動格式編輯程式 %1: %2")
                                   .arg(appDir_ + QStringLiteral("FormatEditor"), *problem)
                             : QString();
    ShowPage(current_);
}

void PreviewWindow::ShowPicture() {
    if (picture_.isNull()) {
        PictureLBL->setPixmap(QPixmap());
        return;
    }
    const double scale = Scale();
    // Example: a 600 by 300 dot picture at scale 0.64 is shown at 384 by 192 pixels.
    const QSize size(qRound(picture_.width() * scale), qRound(picture_.height() * scale));
    PictureLBL->setPixmap(
        QPixmap::fromImage(picture_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
