#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "engine/LabelFormat.h"

class LabelPainter;
class LabelView;
class LineNumberEdit;
class QLabel;
class QLineEdit;
class QTimer;

// The format editor: the format file's text with line numbers on the left, the
// label drawn by the engine's own renderer on the right, redrawn shortly after
// each change, and the reader's error shown with its line marked. A faulty text
// leaves the last good picture in place.
class FormatEditorWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit FormatEditorWindow(QWidget* parent = nullptr);
    ~FormatEditorWindow() override;

    // Both return the reason when the file cannot be read or written.
    std::optional<QString> OpenFile(const QString& path);
    std::optional<QString> SaveTo(const QString& path);
    std::optional<QString> UseSampleFrom(const QString& dataPath);
    // Draws the text as it stands, without waiting for the pause after typing.
    void RedrawNow();

    LineNumberEdit* textEdit() const { return textEdit_; }
    LabelView* labelView() const { return labelView_; }
    QLineEdit* fieldEdit(int field) const { return fieldEdits_.at(static_cast<size_t>(field - 1)); }
    QString errorText() const;
    QString path() const { return path_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildActions();
    void Open();
    bool Save();
    bool SaveAs();
    void ReadSample();
    void ShowError(const QString& text, int line);
    void SelectItemAt(double xMm, double yMm);
    void UpdateTitle();

    LineNumberEdit* textEdit_;
    LabelView* labelView_;
    QLabel* errorLabel_;
    std::array<QLineEdit*, 8> fieldEdits_{};
    QTimer* redrawTimer_;
    QString path_;
    bool crlf_ = false;
    // The last format that read without fault, and its painter.
    std::unique_ptr<engine::LabelFormat> format_;
    std::unique_ptr<LabelPainter> painter_;
};
