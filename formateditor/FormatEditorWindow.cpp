/*
 * Runs the format editor window. Typing in the text, or in any of the eight sample fields,
 * restarts a single-shot timer. When the timer fires, RedrawNow encodes the text as it would be
 * saved, parses it and paints the sample record. An encode or parse failure only shows the error
 * and marks the line. The parsed format and its painter are replaced only on success, and they are
 * also used to map clicks on the picture back to format lines. OpenFile and SaveTo keep path_ and
 * the line-ending choice, and the window title's [*] follows the document's modified flag.
 */
#include "formateditor/FormatEditorWindow.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>

#include "engine/InputFile.h"
#include "formateditor/FormatFileText.h"
#include "formateditor/LabelView.h"
#include "formateditor/LineNumberEdit.h"
#include "formateditor/SampleRecord.h"
#include "platform/ReplaceFile.h"
#include "renderer/ItemAt.h"
#include "renderer/LabelImage.h"
#include "renderer/LabelPainter.h"

namespace {

// Long enough not to redraw on every key of a word, short enough to feel live.
constexpr int kRedrawPauseMs = 300;

// Index i gives the label for fieldEdits_[i] and its starting value in kSampleValues[i]; both
// tables must keep the array's eight entries.
const char* const kFieldNames[] = {"1 品號",      "2 品名規格", "3 每張數量", "4 批號",
                                   "5 RoHS 圖檔", "6 張數",     "7 標籤鍵",   "8 廠商代碼"};
const char* const kSampleValues[] = {"p1-3008", "螺絲 不鏽鋼 M3x8",    "25", "2405010001", "",
                                     "1",       "p1-3008V12405010001", "V1"};

// The text of a new, unnamed format. It declares utf-8, so saving it keeps UTF-8 bytes.
const char kNewFormat[] =
    "# 新標籤格式\n"
    "encoding=utf-8\n"
    "label width=70 height=37 dpi=203 margin=0.5 gap=0\n"
    "text x=3 y=2 w=64 h=6 size=10 bold=yes shrink=yes value=\"{2}\"\n"
    "barcode x=3 y=18 w=64 h=17 type=code128 readable=yes value=\"{7}\"\n";

const QString kFormatFilter = QStringLiteral("標籤格式 (*.fmt);;所有檔案 (*)");

}  // namespace

FormatEditorWindow::FormatEditorWindow(QWidget* parent)
    : QMainWindow(parent),
      textEdit_(new LineNumberEdit),
      labelView_(new LabelView),
      errorLabel_(new QLabel),
      redrawTimer_(new QTimer(this)) {
    auto* samples = new QGroupBox(QStringLiteral("範例資料"));
    auto* fields = new QFormLayout(samples);
    for (size_t i = 0; i < fieldEdits_.size(); ++i) {
        fieldEdits_[i] = new QLineEdit(QString::fromUtf8(kSampleValues[i]));
        fields->addRow(QString::fromUtf8(kFieldNames[i]), fieldEdits_[i]);
        // Each keystroke restarts the timer, so the label is redrawn only after a pause of
        // kRedrawPauseMs in typing.
        connect(fieldEdits_[i], &QLineEdit::textChanged, redrawTimer_, qOverload<>(&QTimer::start));
    }
    auto* readSample = new QPushButton(QStringLiteral("由 DATA.TXT 讀取…"));
    fields->addRow(readSample);
    connect(readSample, &QPushButton::clicked, this, &FormatEditorWindow::ReadSample);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(labelView_, 1);
    rightLayout->addWidget(samples);

    auto* splitter = new QSplitter;
    splitter->addWidget(textEdit_);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(splitter, 1);
    errorLabel_->setWordWrap(true);
    errorLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(errorLabel_);
    setCentralWidget(central);

    redrawTimer_->setSingleShot(true);
    redrawTimer_->setInterval(kRedrawPauseMs);
    connect(redrawTimer_, &QTimer::timeout, this, &FormatEditorWindow::RedrawNow);
    connect(textEdit_, &QPlainTextEdit::textChanged, redrawTimer_, qOverload<>(&QTimer::start));
    // Follows the document's modified flag, which shows or hides the [*] in the title and drives
    // the question asked in closeEvent.
    connect(textEdit_->document(), &QTextDocument::modificationChanged, this,
            &QWidget::setWindowModified);
    connect(labelView_, &LabelView::ClickedAt, this, &FormatEditorWindow::SelectItemAt);

    BuildActions();
    textEdit_->setPlainText(QString::fromUtf8(kNewFormat));
    // Setting the starting text marks the document modified; clearing the flag afterwards means a
    // new window closes without asking.
    textEdit_->document()->setModified(false);
    UpdateTitle();
    resize(1000, 640);
    // The timer started by setPlainText is stopped inside RedrawNow, so the first picture is not
    // drawn twice.
    RedrawNow();
}

FormatEditorWindow::~FormatEditorWindow() = default;

void FormatEditorWindow::BuildActions() {
    QToolBar* bar = addToolBar(QStringLiteral("檔案"));
    bar->setMovable(false);
    bar->addAction(QStringLiteral("開啟舊檔…"), QKeySequence::Open, this,
                   &FormatEditorWindow::Open);
    // Lambdas are used here because Save and SaveAs return bool.
    bar->addAction(QStringLiteral("儲存"), QKeySequence::Save, this, [this] { Save(); });
    bar->addAction(QStringLiteral("另存新檔…"), QKeySequence::SaveAs, this, [this] { SaveAs(); });
}

void FormatEditorWindow::UpdateTitle() {
    const QString name =
        path_.isEmpty() ? QStringLiteral("未命名.fmt") : QFileInfo(path_).fileName();
    setWindowTitle(QStringLiteral("標籤格式編輯器 - %1[*]").arg(name));
}

QString FormatEditorWindow::errorText() const { return errorLabel_->text(); }

// An empty text also drops the red colour.
void FormatEditorWindow::ShowError(const QString& text, int line) {
    errorLabel_->setText(text);
    errorLabel_->setStyleSheet(text.isEmpty() ? QString() : QStringLiteral("color: #b00000;"));
    textEdit_->MarkFaultyLine(line);
}

void FormatEditorWindow::RedrawNow() {
    // A redraw forced by hand cancels any redraw still pending from typing.
    redrawTimer_->stop();
    QString error;
    const std::optional<QByteArray> bytes =
        EncodeFormatText(textEdit_->toPlainText(), crlf_, error);
    // The text is checked as the bytes it would be saved as. On failure the method returns before
    // format_ and painter_ change, so the last good picture stays.
    if (!bytes) {
        ShowError(error, 0);
        return;
    }
    std::unique_ptr<engine::LabelFormat> format;
    try {
        format =
            std::make_unique<engine::LabelFormat>(engine::ParseLabelFormat(bytes->toStdString()));
    } catch (const engine::FormatError& fault) {
        ShowError(FormatErrorText(fault), fault.line());
        return;
    }
    // The old painter is dropped before the format it was built from is replaced.
    painter_.reset();
    format_ = std::move(format);
    // Pictures named relative to the format are found beside it, as the engine does.
    const QString formatDir =
        path_.isEmpty() ? QDir::currentPath() : QFileInfo(path_).absolutePath();
    painter_ = std::make_unique<LabelPainter>(*format_, formatDir);
    std::vector<std::string> values;
    for (const QLineEdit* edit : fieldEdits_) values.push_back(edit->text().toStdString());
    const PreparedLabel label = painter_->Prepare(values);
    labelView_->SetLabel(RenderLabel(*format_, *painter_, label, format_->dpi), format_->width,
                         format_->height);
    // With no problems this empty string clears an earlier error message.
    ShowError(label.problems.join(QLatin1Char('\n')), 0);
}

// ItemAt gives a negative index when no item lies under the point; any other index selects that
// item's line in the text.
void FormatEditorWindow::SelectItemAt(double xMm, double yMm) {
    if (!format_) return;
    const int item = ItemAt(*format_, xMm, yMm);
    if (item >= 0) textEdit_->SelectLine(format_->itemLines.at(static_cast<size_t>(item)));
}

std::optional<QString> FormatEditorWindow::OpenFile(const QString& path) {
    std::string bytes;
    try {
        bytes = engine::ReadInputFile(path.toStdString(), engine::kMaxFormatFileBytes);
    } catch (const engine::InputFileError& error) {
        return QString::fromUtf8(error.what());
    }
    QString error;
    const std::optional<FormatFileText> file =
        DecodeFormatFile(QByteArray::fromStdString(bytes), error);
    if (!file) return error;
    // path_, crlf_ and the text change only after the file was read and decoded, so a failed open
    // leaves the current document untouched.
    path_ = QFileInfo(path).absoluteFilePath();
    // Remembered so that saving writes the line endings the file came with.
    crlf_ = file->crlf;
    textEdit_->setPlainText(file->text);
    textEdit_->document()->setModified(false);
    UpdateTitle();
    RedrawNow();
    return std::nullopt;
}

std::optional<QString> FormatEditorWindow::SaveTo(const QString& path) {
    QString error;
    const std::optional<QByteArray> bytes =
        EncodeFormatText(textEdit_->toPlainText(), crlf_, error);
    if (!bytes) return error;
    // Returns the reason text when the file cannot be replaced; QFile::encodeName gives the local
    // file-system form of the path.
    if (const std::optional<std::string> failed = ReplaceFileContents(
            QFile::encodeName(path).toStdString(), std::string_view(bytes->data(), bytes->size())))
        return QString::fromUtf8(*failed);
    // path_ and the modified flag change only after the bytes are in place.
    path_ = QFileInfo(path).absoluteFilePath();
    textEdit_->document()->setModified(false);
    UpdateTitle();
    return std::nullopt;
}

std::optional<QString> FormatEditorWindow::UseSampleFrom(const QString& dataPath) {
    QStringList values;
    try {
        values = FirstRecordOf(dataPath);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    for (size_t i = 0; i < fieldEdits_.size(); ++i)
        fieldEdits_[i]->setText(values.value(static_cast<qsizetype>(i)));
    RedrawNow();
    return std::nullopt;
}

void FormatEditorWindow::Open() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("開啟標籤格式"), QFileInfo(path_).absolutePath(), kFormatFilter);
    if (path.isEmpty()) return;
    if (const std::optional<QString> error = OpenFile(path))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("無法開啟 %1：\n%2").arg(path, *error));
}

bool FormatEditorWindow::Save() {
    // A format that has no file yet is saved through the dialog.
    if (path_.isEmpty()) return SaveAs();
    if (const std::optional<QString> error = SaveTo(path_)) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("無法儲存 %1：\n%2").arg(path_, *error));
        return false;
    }
    return true;
}

bool FormatEditorWindow::SaveAs() {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("另存標籤格式"), path_, kFormatFilter);
    // A cancelled dialog counts as not saved, so closeEvent keeps the window open.
    if (path.isEmpty()) return false;
    if (const std::optional<QString> error = SaveTo(path)) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("無法儲存 %1：\n%2").arg(path, *error));
        return false;
    }
    return true;
}

void FormatEditorWindow::ReadSample() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("讀取範例資料"), QString(),
                                     QStringLiteral("DATA.TXT (*.TXT *.txt);;所有檔案 (*)"));
    if (path.isEmpty()) return;
    if (const std::optional<QString> error = UseSampleFrom(path))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("無法讀取 %1：\n%2").arg(path, *error));
}

void FormatEditorWindow::closeEvent(QCloseEvent* event) {
    if (!isWindowModified()) return event->accept();
    const auto answer = QMessageBox::question(
        this, windowTitle(), QStringLiteral("格式已修改，要儲存嗎？"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // A failed or cancelled save after choosing Save keeps the window open; only Discard or a
    // successful save closes it.
    if (answer == QMessageBox::Discard || (answer == QMessageBox::Save && Save())) {
        event->accept();
    } else {
        event->ignore();
    }
}
