#include "ui/widgets/angular_gauge.h"

#include <QPainter>
#include <QtMath>

namespace torvex {

AngularGauge::AngularGauge(QWidget* parent) : QWidget(parent) {}

void AngularGauge::setPointerPosition(int pointer, double position) {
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
    update();
}

void AngularGauge::setReversed(bool reversed) {
    m_reversed = reversed;
    update();
}

double AngularGauge::angleFor(double value) const {
    const double sweep = (value - kMinimum) / (kMaximum - kMinimum) * kArcRange;
    return m_reversed ? kArcStart + sweep : kArcStart - sweep;
}

void AngularGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(width(), height()) - 2.0;
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = side / 2;

    // Bezel and face.
    QLinearGradient bezel(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    bezel.setColorAt(0, QColor(240, 240, 240));
    bezel.setColorAt(1, QColor(110, 110, 110));
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(bezel);
    painter.drawEllipse(centre, radius, radius);
    const double faceRadius = radius * 0.92;
    QRadialGradient face(centre - QPointF(faceRadius * 0.3, faceRadius * 0.3), faceRadius * 1.4);
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(1, QColor(214, 218, 222));
    painter.setBrush(face);
    painter.drawEllipse(centre, faceRadius, faceRadius);

    auto pointAt = [&](double angleDegrees, double r) {
        const double a = qDegreesToRadians(angleDegrees);
        return centre + QPointF(r * std::cos(a), -r * std::sin(a));
    };

    // Ticks every 10, longer every 30, the quarter marks heavier.
    for (int value = 0; value < 360; value += 10) {
        const bool major = value % 30 == 0;
        const bool quarter = value % 90 == 0;
        const double inner = faceRadius * (quarter ? 0.78 : major ? 0.84 : 0.90);
        painter.setPen(QPen(Qt::black, quarter ? 2.0 : major ? 1.4 : 0.8));
        painter.drawLine(pointAt(angleFor(value), inner),
                         pointAt(angleFor(value), faceRadius * 0.97));
    }

    if (!m_caption.isEmpty()) {
        QFont captionFont = font();
        captionFont.setBold(true);
        painter.setFont(captionFont);
        painter.setPen(QColor(40, 40, 40));
        const QRectF below(centre.x() - faceRadius, centre.y() + faceRadius * 0.25, 2 * faceRadius,
                           faceRadius * 0.4);
        painter.drawText(below, Qt::AlignCenter, m_caption);
    }

    painter.setPen(QPen(Qt::black, qMax(2.0, radius / 25), Qt::SolidLine, Qt::RoundCap));
    for (double position : m_pointers)
        painter.drawLine(centre, pointAt(angleFor(position), faceRadius * 0.86));

    QRadialGradient hub(centre, radius * 0.08);
    hub.setColorAt(0, QColor(120, 120, 120));
    hub.setColorAt(1, QColor(10, 10, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hub);
    painter.drawEllipse(centre, radius * 0.07, radius * 0.07);
}

} // namespace torvex
