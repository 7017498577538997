/*
 * Draws the filled, outlined box that read-outs paint first, before their text goes on top; it
 * leaves its own pen and brush set on the painter.
 */
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace torvex {

// The sunken box that the numeric read-outs share.
inline void drawReadoutBox(QPainter& painter, const QRectF& box, const QColor& background) {
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.setBrush(background);
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    // A darker line inside the top and left edges alone reads as a shadow, which makes the box
    // look sunken.
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.drawLine(box.topLeft() + QPointF(1.5, 1.5), box.topRight() + QPointF(-1.5, 1.5));
    painter.drawLine(box.topLeft() + QPointF(1.5, 1.5), box.bottomLeft() + QPointF(1.5, -1.5));
}

} // namespace torvex
