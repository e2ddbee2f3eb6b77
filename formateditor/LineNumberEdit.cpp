/*
 * A plain text editor with a child widget kept as a left margin of line numbers. The viewport
 * margin is reset to NumberAreaWidth whenever the block count changes. resizeEvent lays the margin
 * over the left edge of the contents, and updateRequest scrolls or repaints it in step with the
 * text. The margin's paintEvent calls back into PaintNumbers.
 */
#include "formateditor/LineNumberEdit.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

namespace {

class NumberArea : public QWidget {
  public:
    explicit NumberArea(LineNumberEdit* edit) : QWidget(edit), edit_(edit) {}
    QSize sizeHint() const override { return QSize(edit_->NumberAreaWidth(), 0); }

  protected:
    void paintEvent(QPaintEvent* event) override { edit_->PaintNumbers(event); }

  private:
    LineNumberEdit* edit_;
};

}  // namespace

LineNumberEdit::LineNumberEdit(QWidget* parent)
    : QPlainTextEdit(parent), numberArea_(new NumberArea(this)) {
    // Without wrapping each block is one screen line, so each number sits beside the whole of its
    // line.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::TypeWriter);
    setFont(fixed);
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this] { setViewportMargins(NumberAreaWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, &LineNumberEdit::UpdateNumberArea);
    setViewportMargins(NumberAreaWidth(), 0, 0, 0);
}

int LineNumberEdit::NumberAreaWidth() const {
    // The width follows the digits of the block count, with room for at least two: 9 or 99 lines
    // give two digit advances plus 8 pixels, 100 lines give three.
    const int digits = QString::number(std::max(1, blockCount())).size();
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(2, digits);
}

void LineNumberEdit::UpdateNumberArea(const QRect& rect, int dy) {
    // When the text scrolls, the numbers already drawn move by the same dy; other updates repaint
    // only the strip the text repainted.
    if (dy != 0) {
        numberArea_->scroll(0, dy);
    } else {
        numberArea_->update(0, rect.y(), numberArea_->width(), rect.height());
    }
}

void LineNumberEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect inside = contentsRect();
    // The margin takes the room freed on the left by setViewportMargins, over the full height of
    // the contents.
    numberArea_->setGeometry(
        QRect(inside.left(), inside.top(), NumberAreaWidth(), inside.height()));
}

void LineNumberEdit::PaintNumbers(QPaintEvent* event) {
    QPainter painter(numberArea_);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock block = firstVisibleBlock();
    // Starts at the first visible block's top in viewport coordinates and walks down, adding each
    // block's height, until past the bottom of the area to repaint.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        // Hidden blocks and blocks above the repaint area draw nothing but still advance top.
        if (block.isVisible() && top + height >= event->rect().top()) {
            // On the line's own baseline: a line with Chinese in it is taller.
            const QString number = QString::number(block.blockNumber() + 1);
            const double baseline = top + block.layout()->lineAt(0).ascent();
            // Right-aligned, 4 pixels in from the margin's right edge.
            painter.drawText(
                QPointF(numberArea_->width() - 4 - fontMetrics().horizontalAdvance(number),
                        baseline),
                number);
        }
        block = block.next();
        top += height;
    }
}

void LineNumberEdit::SelectLine(int line) {
    // findBlockByNumber counts from 0, and a line past the end gives an invalid block, so nothing
    // changes.
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void LineNumberEdit::MarkFaultyLine(int line) {
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (line > 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(255, 220, 220));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks << mark;
    }
    setExtraSelections(marks);
}
