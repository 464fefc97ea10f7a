#include "appicon.h"

#include <QPainter>
#include <QPixmap>

namespace dq::app {

namespace {

QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    // The sheet.
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(5.5, 2.5, 21, 27), 2, 2);

    // The tree: a bar down the left with branches to three entries.
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xa8), 1.6));
    p.drawLine(QPointF(10, 8), QPointF(10, 24));
    for (qreal y : {12.0, 18.0, 24.0})
        p.drawLine(QPointF(10, y), QPointF(14, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xa8, 0x2a));
    p.drawRect(QRectF(8, 5, 6, 4));
    p.setBrush(QColor(0x55, 0x55, 0x55));
    for (qreal y : {11.0, 17.0, 23.0})
        p.drawRect(QRectF(15, y, 8, 2));
    return pixmap;
}

} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(drawIcon(size));
    return icon;
}

} // namespace dq::app
