/*
 * Draws a round dial with two pointers in two layers. Bezel, ticks and caption go into a cached
 * pixmap through drawFace(); each paint copies that pixmap and draws the pointers and hub over it.
 * Moving a pointer therefore only schedules a repaint, while a change to anything drawFace() uses
 * must also invalidate m_face. Ticks and pointers both get their place from angleFor() and
 * pointAt(), so they follow the same scale.
 */
#include "ui/widgets/angular_gauge.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace torvex {

AngularGauge::AngularGauge(QWidget* parent) : QWidget(parent) {}

void AngularGauge::setPointerPosition(int pointer, double position) {
    // An unknown pointer number is ignored, and an unchanged position costs no repaint.
    if (pointer < 0 || pointer >= kPointerCount || m_pointers[pointer] == position)
        return;
    m_pointers[pointer] = position;
    update();
}

double AngularGauge::pointerPosition(int pointer) const {
    return pointer >= 0 && pointer < kPointerCount ? m_pointers[pointer] : 0.0;
}

void AngularGauge::setCaption(const QString& caption) {
    m_caption = caption;
    // The cache compares only size and pixel ratio, so it cannot notice a new caption by itself.
    m_face.invalidate();
    update();
}

void AngularGauge::setReversed(bool reversed) {
    m_reversed = reversed;
    m_face.invalidate();
    update();
}

double AngularGauge::angleFor(double value) const {
    // The value 90 gives a sweep of 90 degrees: reversed, that is +90, twelve o'clock; otherwise
    // -90, six o'clock. Values are not clamped, so 450 lands where 90 does.
    const double sweep = (value - kMinimum) / (kMaximum - kMinimum) * kArcRange;
    return m_reversed ? kArcStart + sweep : kArcStart - sweep;
}

void AngularGauge::resizeEvent(QResizeEvent*) {
    m_face.invalidate();
}

void AngularGauge::changeEvent(QEvent* event) {
    // The caption is drawn in the widget's font, which the cached pixmap has baked in.
    if (event->type() == QEvent::FontChange)
        m_face.invalidate();
    QWidget::changeEvent(event);
}

QPointF AngularGauge::centre() const {
    return {width() / 2.0, height() / 2.0};
}

double AngularGauge::radius() const {
    // The shorter side decides, less one pixel at each edge for the bezel's outline: 120 by 120
    // gives 59.
    return (qMin(width(), height()) - 2.0) / 2;
}

QPointF AngularGauge::pointAt(double value, double distance) const {
    const double a = qDegreesToRadians(angleFor(value));
    // Screen y grows downwards, so the sine is negated to make positive angles run
    // counter-clockwise.
    return centre() + QPointF(distance * std::cos(a), -distance * std::sin(a));
}

void AngularGauge::drawFace(QPainter& painter) const {
    const QPointF middle = centre();
    const double outer = radius();
    QLinearGradient bezel(middle - QPointF(outer, outer), middle + QPointF(outer, outer));
    bezel.setColorAt(0, QColor(240, 240, 240));
    bezel.setColorAt(1, QColor(110, 110, 110));
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(bezel);
    painter.drawEllipse(middle, outer, outer);
    const double faceRadius = outer * kFaceRatio;
    QRadialGradient face(middle - QPointF(faceRadius * 0.3, faceRadius * 0.3), faceRadius * 1.4);
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(1, QColor(214, 218, 222));
    painter.setBrush(face);
    painter.drawEllipse(middle, faceRadius, faceRadius);

    // Ticks every 10, longer every 30, the quarter marks heavier.
    for (int value = 0; value < 360; value += 10) {
        const bool major = value % 30 == 0;
        const bool quarter = value % 90 == 0;
        // Every quarter mark is also a multiple of 30, so quarter has to be tested before major.
        const double inner = faceRadius * (quarter ? 0.78 : major ? 0.84 : 0.90);
        painter.setPen(QPen(Qt::black, quarter ? 2.0 : major ? 1.4 : 0.8));
        painter.drawLine(pointAt(value, inner), pointAt(value, faceRadius * 0.97));
    }

    if (!m_caption.isEmpty()) {
        QFont captionFont = painter.font();
        captionFont.setBold(true);
        painter.setFont(captionFont);
        painter.setPen(QColor(40, 40, 40));
        const QRectF below(middle.x() - faceRadius, middle.y() + faceRadius * 0.25, 2 * faceRadius,
                           faceRadius * 0.4);
        painter.drawText(below, Qt::AlignCenter, m_caption);
    }
}

void AngularGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_face.paint(painter, *this, [this](QPainter& face) { drawFace(face); });
    painter.setRenderHint(QPainter::Antialiasing);

    const QPointF middle = centre();
    const double outer = radius();
    // The pointers thicken with the dial but stay at least 2 wide, which applies up to a radius of
    // 50.
    painter.setPen(QPen(Qt::black, qMax(2.0, outer / 25), Qt::SolidLine, Qt::RoundCap));
    for (double position : m_pointers)
        painter.drawLine(middle, pointAt(position, outer * kFaceRatio * 0.86));

    // Drawn last, so the hub covers the pointers' inner ends where they meet at the centre.
    QRadialGradient hub(middle, outer * 0.08);
    hub.setColorAt(0, QColor(120, 120, 120));
    hub.setColorAt(1, QColor(10, 10, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hub);
    painter.drawEllipse(middle, outer * 0.07, outer * 0.07);
}

} // namespace torvex
