/*
 * Draws a horizontal scale whose coloured sections are lit up to the current position, with a
 * pointer and two extreme markers. Positions are clamped to the range as they are set, and the
 * same step updates the lowest and highest seen. Painting maps values to pixels through one linear
 * function, so track, ticks, markers and pointer stay aligned.
 */
#include "ui/widgets/linear_gauge.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "ui/widgets/contrast.h"

namespace torvex {

LinearGauge::LinearGauge(QWidget* parent) : QWidget(parent) {
    // Red below 20, yellow from 20 to below 40, green from there on.
    m_sections = {{20, QColor(255, 0, 0)}, {40, QColor(255, 255, 0)}, {100, QColor(0, 255, 0)}};
}

void LinearGauge::setRange(double minimum, double maximum) {
    // An empty or reversed range is ignored: the clamps need ordered limits, and painting divides
    // by the difference between them.
    if (maximum <= minimum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    m_position = std::clamp(m_position, m_minimum, m_maximum);
    update();
}

void LinearGauge::setSections(const QList<Section>& sections) {
    m_sections = sections;
    update();
}

void LinearGauge::setPosition(double position) {
    const double clamped = std::clamp(position, m_minimum, m_maximum);
    // The first position starts both markers. In 0 to 100, setting 50 and then 130 leaves the
    // lowest at 50 and the highest at 100.
    m_lowest = std::min(m_lowest.value_or(clamped), clamped);
    m_highest = std::max(m_highest.value_or(clamped), clamped);
    m_position = clamped;
    update();
}

void LinearGauge::resetMinMax() {
    m_lowest.reset();
    m_highest.reset();
    update();
}

QColor LinearGauge::colorAt(double position) const {
    for (const Section& section : m_sections) {
        // The first match wins, so sections must be in rising order. An end belongs to the next
        // section: with the default sections, 20 is yellow. Positions at or past the last end take
        // the last colour.
        if (position < section.end)
            return section.color;
    }
    return m_sections.isEmpty() ? QColor(0, 255, 0) : m_sections.last().color;
}

QSize LinearGauge::sizeHint() const {
    return QSize(140, 40).expandedTo(minimumSizeHint());
}

QSize LinearGauge::minimumSizeHint() const {
    // A margin of half a number at each end, a number and a gap per fifth.
    const int number = fontMetrics().horizontalAdvance(QStringLiteral("100"));
    // With a number 20 pixels wide this gives 24 + 5 * 22 = 134. The first part matches the two
    // margins in paintEvent, which leaves 22 pixels per fifth.
    return {number + 4 + 5 * (number + 2), 40};
}

void LinearGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(font());
    // Labels are centred on their ticks, so the end ones reach half their width beyond the track.
    const double margin = metrics.horizontalAdvance(QStringLiteral("100")) / 2 + 2;
    const QRectF track(margin, 7, width() - 2 * margin,
                       qMax(6.0, height() - metrics.height() - 17));
    auto xOf = [&](double value) {
        return track.left() + (value - m_minimum) / (m_maximum - m_minimum) * track.width();
    };

    // Track: the sections dimmed, the part up to the position lit.
    painter.setPen(Qt::NoPen);
    // Each band starts where the last drawn one ended. At position 30 the default red is fully
    // lit, yellow is lit from 20 to 30, and green gets a lit part of zero width.
    double from = m_minimum;
    for (const Section& section : m_sections) {
        const double to = std::min(section.end, m_maximum);
        // Skips sections that end at or below the start of the band, which also keeps the limits
        // of the clamp below in order.
        if (to <= from)
            continue;
        const QRectF band(xOf(from), track.top(), xOf(to) - xOf(from), track.height());
        painter.setBrush(section.color.darker(260));
        painter.drawRect(band);
        const double litTo = std::clamp(m_position, from, to);
        painter.setBrush(section.color);
        painter.drawRect(QRectF(band.left(), band.top(), xOf(litTo) - band.left(), band.height()));
        from = to;
    }
    // The outline comes after the fills, which would otherwise cover its inner half.
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(track);

    // Scale and pointer stand on the window's own background, whatever the
    // theme makes it.
    const QColor ink = readableTextOn(palette().window().color());
    painter.setPen(QPen(ink, 1));
    const double step = (m_maximum - m_minimum) / 5;
    for (int i = 0; i <= 5; ++i) {
        const double value = m_minimum + i * step;
        const double x = xOf(value);
        painter.drawLine(QPointF(x, track.bottom() + 1), QPointF(x, track.bottom() + 5));
        // Four significant digits: a range of 900 to 2100 gives 900, 1140, 1380 and so on, while
        // 12000 would print as 1.2e+04.
        const QString label = QString::number(value, 'g', 4);
        const double w = metrics.horizontalAdvance(label);
        // The y coordinate is the text's baseline, so adding the ascent puts the top of the label
        // at the lower end of the tick.
        painter.drawText(QPointF(x - w / 2, track.bottom() + 5 + metrics.ascent()), label);
    }

    // Pointer above the track, min and max markers as small ticks inside it.
    auto triangle = [](double x, double tipY, double size) {
        QPainterPath path;
        path.moveTo(x, tipY);
        path.lineTo(x - size, tipY - size * 1.3);
        path.lineTo(x + size, tipY - size * 1.3);
        path.closeSubpath();
        return path;
    };
    if (m_lowest && m_highest) {
        painter.setPen(QPen(QColor(0, 0, 160), 2));
        for (double marker : {*m_lowest, *m_highest}) {
            const double x = xOf(marker);
            painter.drawLine(QPointF(x, track.top() + 1), QPointF(x, track.bottom() - 1));
        }
    }
    painter.setPen(QPen(ink, 1));
    painter.setBrush(ink);
    // Drawn last so that it stays on top of the markers. The tip is at 9 and the base 6.5 higher,
    // at 2.5, which fits the 7 pixels kept above the track.
    painter.drawPath(triangle(xOf(m_position), track.top() + 2, 5));
}

} // namespace torvex
