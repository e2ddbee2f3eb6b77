/*
 * Keeps the image and label size last given to SetLabel. It fits the image into the widget, less a
 * 12-pixel border on each side, with its shape kept and centred. Painting and clicks both go
 * through LabelRect, so a click maps back to millimetres on the same rectangle that was drawn.
 */
#include "formateditor/LabelView.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kBorder = 12;
}

LabelView::LabelView(QWidget* parent) : QWidget(parent) { setMinimumSize(240, 160); }

void LabelView::SetLabel(const QImage& image, double widthMm, double heightMm) {
    image_ = image;
    widthMm_ = widthMm;
    heightMm_ = heightMm;
    update();
}

QRectF LabelView::LabelRect() const {
    // With no image the rectangle is empty, and mousePressEvent takes that as no label to hit.
    if (image_.isNull()) return {};
    const QSizeF room(width() - 2 * kBorder, height() - 2 * kBorder);
    const QSizeF shown = QSizeF(image_.size()).scaled(room, Qt::KeepAspectRatio);
    return {QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown};
}

void LabelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    if (image_.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(LabelRect(), image_);
}

void LabelView::mousePressEvent(QMouseEvent* event) {
    const QRectF label = LabelRect();
    if (label.isEmpty() || !label.contains(event->position())) return;
    const QPointF inside = event->position() - label.topLeft();
    // The click's fraction of the shown size times the label's size: a click 25% across a 100 mm
    // wide label gives 25 mm, whatever the image's pixel count.
    emit ClickedAt(inside.x() / label.width() * widthMm_, inside.y() / label.height() * heightMm_);
}
