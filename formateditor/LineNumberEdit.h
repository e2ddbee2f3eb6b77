#pragma once

#include <QPlainTextEdit>

// A plain text editor with the line numbers in a margin on its left, so that
// "第 N 行" in an error is found at a glance.
class LineNumberEdit : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit LineNumberEdit(QWidget* parent = nullptr);

    // Selects the whole of line (counted from 1) and scrolls it into view.
    void SelectLine(int line);
    // Marks line (from 1) as faulty; 0 takes the mark away.
    void MarkFaultyLine(int line);

    int NumberAreaWidth() const;
    void PaintNumbers(QPaintEvent* event);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void UpdateNumberArea(const QRect& rect, int dy);

    QWidget* numberArea_;
};
