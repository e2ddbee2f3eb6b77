#pragma once

#include <QImage>
#include <QWidget>

// The drawn label, scaled to fit with its shape kept, on a grey ground so that
// its edges show. A click says where on the label it was, in millimetres.
class LabelView : public QWidget {
    Q_OBJECT

  public:
    explicit LabelView(QWidget* parent = nullptr);

    // The image and the label's size in millimetres.
    void SetLabel(const QImage& image, double widthMm, double heightMm);
    const QImage& image() const { return image_; }
    // Where the label lies in the widget.
    QRectF LabelRect() const;

  signals:
    void ClickedAt(double xMm, double yMm);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage image_;
    double widthMm_ = 0;
    double heightMm_ = 0;
};
