/*
 * Lays labels out in a column with a fixed step of label height plus gap, inside a margin.
 * PageRect, painting and click hit-testing all derive positions from that one step. Pictures come
 * from the drawing callback only for pages the paint area reaches, and they are kept already
 * scaled in a cache of 64 entries.
 */
#include "preview/PreviewStrip.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 12;
constexpr int kMarkWidth = 4;  // the current label's frame, drawn in the gap
const QColor kGround(0x80, 0x80, 0x80);
const QColor kMark(0x00, 0x60, 0xd0);

}  // namespace

PreviewStrip::PreviewStrip(LabelDrawing drawing, QWidget* parent)
    : QWidget(parent), drawing_(std::move(drawing)) {
    setObjectName(QStringLiteral("PreviewStrip"));
}

void PreviewStrip::SetPages(int count, QSize labelSize) {
    labelSize_ = labelSize.expandedTo(QSize(1, 1));
    const int step = labelSize_.height() + kGap;
    // Caps the count so the fixed height stays within QWIDGETSIZE_MAX. Example: labels 100 pixels
    // high give a step of 112, so five labels need 2*8 + 5*112 - 12 = 564 pixels.
    const int fits = (QWIDGETSIZE_MAX - 2 * kMargin) / step;
    shown_ = std::clamp(count, 0, fits);
    // A new label size makes every cached picture the wrong size.
    scaled_.clear();
    setFixedSize(labelSize_.width() + 2 * kMargin,
                 shown_ == 0 ? 0 : 2 * kMargin + shown_ * step - kGap);
    update();
}

void PreviewStrip::SetCurrent(int page) {
    if (page == current_) return;
    // The frame lies outside the label, so the repainted area is widened by a gap to take it in.
    if (current_ >= 0 && current_ < shown_)
        update(PageRect(current_).adjusted(-kGap, -kGap, kGap, kGap));
    current_ = page;
    if (current_ >= 0 && current_ < shown_)
        update(PageRect(current_).adjusted(-kGap, -kGap, kGap, kGap));
}

QRect PreviewStrip::PageRect(int page) const {
    return QRect(QPoint(kMargin, kMargin + page * (labelSize_.height() + kGap)), labelSize_);
}

QImage PreviewStrip::Scaled(int page) {
    if (const QImage* kept = scaled_.object(page)) return *kept;
    const QImage drawn = drawing_(page);
    if (drawn.isNull()) return drawn;
    auto* scaled =
        new QImage(drawn.scaled(labelSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QImage result = *scaled;
    scaled_.insert(page, scaled);
    return result;
}

void PreviewStrip::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, kGround);
    lastDrawn_.clear();
    if (shown_ == 0) return;
    const int step = labelSize_.height() + kGap;
    // Widening by a gap on each side takes in neighbours whose frame may reach into the area.
    // Example: an area from y 0 to 50 with a step of 112 gives first 0 and last (50 - 8 + 12) /
    // 112 = 0.
    const int first = std::max(0, (area.top() - kMargin - kGap) / step);
    const int last = std::min(shown_ - 1, (area.bottom() - kMargin + kGap) / step);
    for (int page = first; page <= last; ++page) {
        const QRect place = PageRect(page);
        if (page == current_) {
            const int out = kMarkWidth;
            painter.fillRect(place.adjusted(-out, -out, out, out), kMark);
        }
        // The current label is drawn even when only its frame lies in the area; otherwise the blue
        // fill would stay over its place.
        if (!place.intersects(area) && page != current_) continue;
        const QImage picture = Scaled(page);
        if (picture.isNull()) {
            painter.fillRect(place, Qt::white);
        } else {
            painter.drawImage(place.topLeft(), picture);
        }
        lastDrawn_.push_back(page);
    }
}

void PreviewStrip::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The y check rejects the top margin, where (5 - 8) / 112 would truncate to page 0. A click in
    // a gap falls in the step of the label above but outside its PageRect, so it is ignored.
    const int page = (at.y() - kMargin) / (labelSize_.height() + kGap);
    if (at.y() >= kMargin && page < shown_ && PageRect(page).contains(at)) emit PageClicked(page);
}
