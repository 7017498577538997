/*
 * Draws a position as a row or column of coloured segments. The setters store the range, sections,
 * count and orientation and ask for a repaint. No geometry is cached: paintEvent asks litSegments
 * how many segments are lit and segmentColor for the colour of each, and both divide the same
 * range by the same count.
 */
#include "ui/widgets/led_bar.h"

#include <QPainter>

#include <cmath>

namespace torvex {

LedBar::LedBar(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // it fills every pixel
    m_sections = {
        {1000, QColor(255, 255, 0)}, {2000, QColor(0, 255, 0)}, {2100, QColor(255, 255, 0)}};
}

void LedBar::setRange(double minimum, double maximum) {
    // A maximum at or below the minimum is ignored, because litSegments divides by the difference.
    if (maximum <= minimum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    m_position = std::clamp(m_position, m_minimum, m_maximum);
    update();
}

void LedBar::setSections(const QList<Section>& sections) {
    m_sections = sections;
    update();
}

void LedBar::setSegmentCount(int count) {
    m_segmentCount = qMax(1, count);
    update();
}

void LedBar::setOrientation(Qt::Orientation orientation) {
    m_orientation = orientation;
    updateGeometry();
    update();
}

void LedBar::setPosition(double position) {
    const double clamped = std::clamp(position, m_minimum, m_maximum);
    if (clamped == m_position)
        return;
    m_position = clamped;
    update();
}

int LedBar::litSegments() const {
    const double fraction = (m_position - m_minimum) / (m_maximum - m_minimum);
    // Rounds to the nearest whole segment. With 24 segments over 900 to 2100 each covers 50, so
    // 920 gives 0.4 and lights none, while 930 gives 0.6 and lights one.
    return int(std::floor(fraction * m_segmentCount + 0.5));
}

QColor LedBar::segmentColor(int segment) const {
    const double step = (m_maximum - m_minimum) / m_segmentCount;
    // The segment's middle decides its colour, so one that straddles a border takes the side
    // holding its larger part. By default segment 1 has its middle at 975 (yellow) and segment 2
    // at 1025 (green).
    const double middle = m_minimum + (segment + 0.5) * step;
    for (const Section& section : m_sections) {
        if (middle < section.end)
            return section.color;
    }
    return m_sections.isEmpty() ? QColor(0, 255, 0) : m_sections.last().color;
}

QSize LedBar::sizeHint() const {
    return m_orientation == Qt::Vertical ? QSize(16, 120) : QSize(120, 16);
}

void LedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.setBrush(QColor(20, 20, 20));
    painter.drawRect(frame);

    const bool vertical = m_orientation == Qt::Vertical;
    const QRectF inner = frame.adjusted(2, 2, -2, -2);
    const double length = vertical ? inner.height() : inner.width();
    const double pitch = length / m_segmentCount;
    // Below 4 pixels per segment the gap is dropped, as it would take too much of the cell.
    const double gap = pitch >= 4 ? 1.0 : 0.0;
    const int lit = litSegments();
    painter.setPen(Qt::NoPen);
    for (int segment = 0; segment < m_segmentCount; ++segment) {
        const QColor color = segmentColor(segment);
        painter.setBrush(segment < lit ? color : color.darker(450));
        const double from = segment * pitch;
        // y grows downwards, so a vertical bar counts its cells up from the bottom edge.
        const QRectF cell =
            vertical ? QRectF(inner.left(), inner.bottom() - from - pitch + gap, inner.width(),
                              pitch - gap)
                     : QRectF(inner.left() + from, inner.top(), pitch - gap, inner.height());
        painter.drawRect(cell);
    }
}

} // namespace torvex
