/*
 * Draws the button pictures and the application icon with QPainter, on transparent pixmaps. Draw
 * maps a 32 by 32 grid onto the requested pixel size, and each picture paints in grid units.
 * Folder and Printer are shared shapes that set their own pen and brush. Callers therefore set pen
 * and brush again before painting anything after them.
 */
#include "platform/ButtonPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace {

// Everything is drawn on a 32 x 32 grid and scaled to the size asked for.
QPixmap Draw(int size, const std::function<void(QPainter&)>& paint) {
    // Filling with transparent comes first, so the unpainted areas of the grid stay see-through.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // For example, size 16 gives a factor of 0.5, so the grid point (32, 32) lands at (16, 16).
    painter.scale(size / 32.0, size / 32.0);
    paint(painter);
    return pixmap;
}

// The back panel with its raised tab is drawn first and the front panel over it, so the front
// hides the back's lower part. Open tilts the front panel to the right, out to x = 31. The outline
// is the back colour darkened.
void Folder(QPainter& p, const QColor& back, const QColor& front, bool open) {
    p.setPen(QPen(back.darker(160), 1));
    p.setBrush(back);
    QPainterPath backPath;
    backPath.moveTo(2, 8);
    backPath.lineTo(11, 8);
    backPath.lineTo(13, 10);
    backPath.lineTo(27, 10);
    backPath.lineTo(27, 27);
    backPath.lineTo(2, 27);
    backPath.closeSubpath();
    p.drawPath(backPath);
    p.setBrush(front);
    QPainterPath frontPath;
    if (open) {
        frontPath.moveTo(6, 15);
        frontPath.lineTo(31, 15);
        frontPath.lineTo(27, 27);
        frontPath.lineTo(2, 27);
    } else {
        frontPath.addRect(2, 13, 25, 14);
    }
    frontPath.closeSubpath();
    p.drawPath(frontPath);
}

void Printer(QPainter& p, const QRectF& box) {
    // Every part is a fraction of box, so the printer keeps its proportions in any rectangle.
    // Paper in is drawn before the body, and paper out after it, so each sheet overlaps the body
    // on the correct side.
    const qreal w = box.width(), h = box.height(), x = box.x(), y = box.y();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + w * 0.25, y, w * 0.5, h * 0.4));  // paper in
    p.setBrush(QColor(170, 170, 175));
    p.drawRoundedRect(QRectF(x, y + h * 0.3, w, h * 0.45), 2, 2);  // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + w * 0.2, y + h * 0.62, w * 0.6, h * 0.38));  // paper out
    p.setBrush(QColor(40, 200, 60));
    // The green light sits at 85% across and 42% down. Its radius depends only on the width.
    p.drawEllipse(QPointF(x + w * 0.85, y + h * 0.42), w * 0.05, w * 0.05);
}

}  // namespace

QPixmap LoadPicture() {
    return Draw(32, [](QPainter& p) {
        // A closed folder is drawn first. The sheet then goes over it, and a front flap from y 15
        // to 28 covers the sheet's lower part, so the sheet seems to stand inside the folder.
        Folder(p, QColor(220, 170, 40), QColor(250, 210, 70), false);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 3, 15, 16));  // the sheet
        for (int line = 0; line < 3; ++line)
            p.drawLine(QPointF(11, 7 + line * 3), QPointF(20, 7 + line * 3));
        p.setBrush(QColor(250, 210, 70));
        QPainterPath flap;
        flap.moveTo(7, 15);
        flap.lineTo(31, 15);
        flap.lineTo(27, 28);
        flap.lineTo(2, 28);
        flap.closeSubpath();
        p.setPen(QPen(QColor(160, 120, 20), 1));
        p.drawPath(flap);
    });
}

QPixmap PrintPicture() {
    return Draw(32, [](QPainter& p) { Printer(p, QRectF(2, 4, 28, 24)); });
}

QPixmap StopPicture() {
    // The 32-unit grid is scaled to 29 pixels. The circle's outer edge, 30.25 units with the
    // 1.5-wide pen, therefore falls within 29 * 30.25 / 32, about 27.4 pixels.
    return Draw(29, [](QPainter& p) {
        p.setPen(QPen(QColor(130, 0, 0), 1.5));
        p.setBrush(QColor(220, 30, 30));
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
    });
}

QPixmap SetupPicture() {
    return Draw(32, [](QPainter& p) {
        p.setPen(QPen(QColor(40, 40, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 24, 20));
        p.setBrush(QColor(30, 60, 160));
        p.drawRect(QRectF(1.5, 2.5, 24, 4));  // title bar
        // The gear wheel: twelve teeth around a ring.
        const QPointF centre(22, 22);
        QPainterPath gear;
        // There are 24 points, 15 degrees (pi/12) apart, alternating between radius 9 and radius
        // 7, which gives twelve teeth. For example, i = 0 is at (31, 22) and i = 1 is at radius 7
        // at 15 degrees.
        for (int i = 0; i < 24; ++i) {
            const qreal angle = i * M_PI / 12;
            const qreal radius = i % 2 == 0 ? 9.0 : 7.0;
            const QPointF point = centre + QPointF(radius * qCos(angle), radius * qSin(angle));
            if (i == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
        gear.closeSubpath();
        // With the path's default odd-even fill, this inner circle is left unfilled and shows as a
        // hole in the gear.
        gear.addEllipse(centre, 3, 3);
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(150, 150, 160));
        p.drawPath(gear);
    });
}

QPixmap ExitPicture() {
    return Draw(32, [](QPainter& p) {
        p.setPen(QPen(QColor(120, 0, 0), 1));
        p.setBrush(QColor(210, 30, 30));
        p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree. The arc starts at 120 degrees and sweeps 300,
        // leaving a 60-degree gap at the top, and the vertical line passes through that gap.
        p.drawArc(QRectF(8, 9, 16, 16), 120 * 16, 300 * 16);
        p.drawLine(QPointF(16, 6), QPointF(16, 16));
    });
}

QPixmap PreviewPicture() {
    return Draw(32, [](QPainter& p) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 5.5, 21, 14));  // the label
        for (int line = 0; line < 3; ++line)
            p.drawLine(QPointF(5, 9 + line * 3), QPointF(16, 9 + line * 3));
        // The magnifying glass over its corner.
        p.setPen(QPen(QColor(60, 60, 60), 3.5, Qt::SolidLine, Qt::RoundCap));
        // The handle is drawn before the lens, so the lens covers the handle's inner end. The lens
        // alpha of 200 lets the label show through.
        p.drawLine(QPointF(23, 23), QPointF(29, 29));
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.setBrush(QColor(170, 210, 250, 200));
        p.drawEllipse(QPointF(19, 19), 6.5, 6.5);
    });
}

QPixmap ApplicationPicture(int size) {
    // The printer box runs out to x 31 and y 31, so it overlaps the folder's lower right and
    // reaches the grid's edge.
    return Draw(size, [](QPainter& p) {
        Folder(p, QColor(40, 90, 190), QColor(80, 140, 230), false);
        Printer(p, QRectF(11, 14, 20, 17));
    });
}

QIcon ApplicationIcon() {
    QIcon icon;
    // Both sizes are added so that QIcon can choose the closer pixmap for each use.
    for (const int size : {32, 16}) icon.addPixmap(ApplicationPicture(size));
    return icon;
}
