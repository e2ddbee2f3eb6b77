#pragma once

#include <QCache>
#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

// All labels of a run one below the other, for a scroll area. A run can hold
// thousands of labels, so a label is drawn only when its place is painted.
class PreviewStrip : public QWidget {
    Q_OBJECT

  public:
    // The picture of one label, counted from 0, at any resolution; it is
    // scaled to the shown size.
    using LabelDrawing = std::function<QImage(int page)>;

    explicit PreviewStrip(LabelDrawing drawing, QWidget* parent = nullptr);

    // count labels, each shown at labelSize. Fewer are placed when the widget
    // could not be tall enough for all of them: see ShownCount().
    void SetPages(int count, QSize labelSize);
    int ShownCount() const { return shown_; }
    void SetCurrent(int page);
    QRect PageRect(int page) const;
    // The labels drawn by the last paint, in order.
    const std::vector<int>& LastDrawn() const { return lastDrawn_; }

  signals:
    void PageClicked(int page);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage Scaled(int page);

    LabelDrawing drawing_;
    QSize labelSize_;
    int shown_ = 0;
    int current_ = -1;
    std::vector<int> lastDrawn_;
    // Moving back and forth redraws the same few labels.
    QCache<int, QImage> scaled_{64};
};
