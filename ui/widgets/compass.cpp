/*
 * Draws a compass card with a needle that turns to the set direction. The card with its ticks and
 * letters is rendered once into m_face and reused until the size or font changes; the needle is
 * painted over it each time. The direction is stored as given and folded into one turn by
 * heading() only when painting. Both layers move the origin to the centre, with north up and
 * angles growing clockwise.
 */
#include "ui/widgets/compass.h"

#include "ui/widgets/tcolor.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace torvex {

namespace {
constexpr quint32 kScaleColor = 2500134; // RGB 38, 38, 38
constexpr QColor kNeedle{0, 255, 0};
constexpr double kScaleRatio = 0.92;
// Clockwise from north in steps of 45 degrees: the index times 45 is the label's angle, so the
// order matters.
const char* const kPoints[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
} // namespace

Compass::Compass(QWidget* parent) : QWidget(parent) {}

void Compass::setDirection(double degrees) {
    if (m_direction == degrees)
        return;
    m_direction = degrees;
    update();
}

double Compass::heading(double degrees) {
    // fmod keeps the sign of its first argument: 725 gives 5, but -90 stays -90 and needs a full
    // turn added to become 270.
    double folded = std::fmod(degrees, 360.0);
    if (folded < 0)
        folded += 360.0;
    return folded >= 360.0 ? 0.0 : folded; // -1e-20 folds to 360 in floating point
}

void Compass::resizeEvent(QResizeEvent*) {
    m_face.invalidate();
}

void Compass::changeEvent(QEvent* event) {
    // The letters in the cached face use the widget's font, and the cache itself does not check
    // for a font change.
    if (event->type() == QEvent::FontChange)
        m_face.invalidate();
    QWidget::changeEvent(event);
}

double Compass::radius() const {
    return (qMin(width(), height()) - 2.0) / 2;
}

void Compass::drawFace(QPainter& painter) const {
    const double radius = this->radius();
    painter.translate(width() / 2.0, height() / 2.0);

    QLinearGradient bezel(-radius, -radius, radius, radius);
    bezel.setColorAt(0, QColor(200, 200, 200));
    bezel.setColorAt(1, QColor(70, 70, 70));
    painter.setPen(QPen(QColor(20, 20, 20), 1));
    painter.setBrush(bezel);
    painter.drawEllipse(QPointF(), radius, radius);
    const double scaleRadius = radius * kScaleRatio;
    painter.setBrush(fromTColor(kScaleColor));
    painter.drawEllipse(QPointF(), scaleRadius, scaleRadius);

    // Ticks every 15 degrees, the eight named points longer.
    for (int angle = 0; angle < 360; angle += 15) {
        const bool named = angle % 45 == 0;
        // Each rotation is undone before the next tick; otherwise the angles would add up, 15 and
        // then 30 giving 45.
        painter.save();
        painter.rotate(angle);
        painter.setPen(QPen(Qt::white, named ? 1.6 : 0.8));
        painter.drawLine(QPointF(0, -scaleRadius * 0.96),
                         QPointF(0, -scaleRadius * (named ? 0.86 : 0.91)));
        painter.restore();
    }

    QFont labelFont = painter.font();
    labelFont.setBold(true);
    painter.setFont(labelFont);
    painter.setPen(Qt::white);
    const QFontMetricsF metrics(labelFont);
    const double labelRadius = scaleRadius * 0.70;
    for (int i = 0; i < 8; ++i) {
        const double a = qDegreesToRadians(45.0 * i);
        // Positions are computed instead of rotating the painter, so the letters stay upright. For
        // i = 2 the angle is 90, sine 1 and cosine 0, which puts "E" directly to the right of the
        // centre.
        const QPointF at(labelRadius * std::sin(a), -labelRadius * std::cos(a));
        const QString text = QString::fromLatin1(kPoints[i]);
        const QRectF box(at.x() - metrics.horizontalAdvance(text) / 2 - 1,
                         at.y() - metrics.height() / 2, metrics.horizontalAdvance(text) + 2,
                         metrics.height());
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

void Compass::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_face.paint(painter, *this, [this](QPainter& face) { drawFace(face); });
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = this->radius();
    const double scaleRadius = radius * kScaleRatio;
    // Moved only after the face is drawn, because the cached pixmap is placed at 0, 0 and would
    // shift with the origin.
    painter.translate(width() / 2.0, height() / 2.0);

    // The needle: a lime point towards the heading, a dim tail behind.
    painter.rotate(heading(m_direction));
    // Long enough to pass over the letters at 0.70 of the scale radius, yet short of the ticks,
    // which begin at 0.86.
    const double length = scaleRadius * 0.82;
    // Half the needle's width at its base; the minimum of 3 keeps it visible on a small dial.
    const double half = qMax(3.0, radius * 0.07);
    QPainterPath point;
    point.moveTo(0, -length);
    point.lineTo(half, 0);
    point.lineTo(-half, 0);
    point.closeSubpath();
    QPainterPath tail;
    // The tail shares the point's base on y = 0 and extends the opposite way, to 0.55 of its
    // length.
    tail.moveTo(0, length * 0.55);
    tail.lineTo(half, 0);
    tail.lineTo(-half, 0);
    tail.closeSubpath();
    painter.setPen(QPen(QColor(0, 90, 0), 1));
    painter.setBrush(kNeedle);
    painter.drawPath(point);
    painter.setBrush(QColor(0, 120, 0));
    painter.drawPath(tail);
    painter.setPen(QPen(QColor(10, 10, 10), 1));
    painter.setBrush(QColor(170, 170, 170));
    // The hub comes last and covers the seam between point and tail.
    painter.drawEllipse(QPointF(), half * 0.8, half * 0.8);
}

} // namespace torvex
