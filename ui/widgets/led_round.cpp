/*
 * Paints a round lamp as two circles, a grey bezel and a coloured lens on top, and repaints when
 * the state or colour is set. The lens colour is derived from the active colour at paint time, so
 * the dim shade follows any new colour.
 */
#include "ui/widgets/led_round.h"

#include <QPainter>
#include <QRadialGradient>

namespace torvex {

LedRound::LedRound(QWidget* parent) : QWidget(parent) {}

void LedRound::setActive(bool on) {
    if (m_active == on)
        return;
    m_active = on;
    update();
}

void LedRound::setActiveColor(const QColor& color) {
    m_activeColor = color;
    update();
}

void LedRound::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the diameter, so the lamp stays round and centred in a widget of any
    // shape.
    const qreal side = qMin(width(), height()) - 2.0;
    const QRectF bezel((width() - side) / 2, (height() - side) / 2, side, side);

    QLinearGradient ring(bezel.topLeft(), bezel.bottomRight());
    ring.setColorAt(0, QColor(235, 235, 235));
    ring.setColorAt(1, QColor(90, 90, 90));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ring);
    painter.drawEllipse(bezel);

    const qreal inset = side * 0.14;
    const QRectF lamp = bezel.adjusted(inset, inset, -inset, -inset);
    const QColor lit = m_active ? m_activeColor : m_activeColor.darker(400);
    // The gradient's centre sits up and to the left of the lamp's, which places the highlight
    // there and makes the lens look domed.
    QRadialGradient glow(lamp.center() - QPointF(lamp.width() * 0.18, lamp.height() * 0.18),
                         lamp.width() * 0.7);
    glow.setColorAt(0, lit.lighter(m_active ? 170 : 220));
    glow.setColorAt(1, lit);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.setBrush(glow);
    painter.drawEllipse(lamp);
}

} // namespace torvex
