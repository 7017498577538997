#include "ui/wave/wave_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/wave/series_colors.h"

namespace torvex {

WaveGraph::WaveGraph(QCPAxis* keyAxis, QCPAxis* valueAxis, int number)
    : QCPGraph(keyAxis, valueAxis) {
    const QString name = QStringLiteral("Series%1").arg(number);
    setName(name);
    setObjectName(name);
    setLineStyle(lsLine);
    setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    setAntialiased(false);
    setAntialiasedFill(false);
    setSelectable(QCP::stNone);
    setAdaptiveSampling(true);
    setColor(DefaultSeriesColors[static_cast<std::size_t>(number - 1)]);
}

void WaveGraph::addSample(double x, double y) {
    if (!std::isfinite(y)) {
        // Infinite values would wreck the scale and the rasteriser; NaN is a gap.
        m_store.append(x, std::numeric_limits<double>::quiet_NaN());
        return;
    }
    if (!m_store.append(x, y))
        return;
    if (!m_hasValues) {
        m_lowest = m_highest = y;
        m_hasValues = true;
    } else if (y < m_lowest) {
        m_lowest = y;
    } else if (y > m_highest) {
        m_highest = y;
    }
}

void WaveGraph::clearSamples() {
    m_store.clear();
    mDataContainer->clear();
    mDataContainer->squeeze();
    m_drawnFirst = m_drawnEnd = 0;
    m_hasValues = false;
    m_lowest = m_highest = 0;
}

void WaveGraph::prepareDrawing(const QCPRange& shown) {
    const int first = std::max(m_store.lowerBound(shown.lower) - 1, 0);
    const int end = std::min(m_store.upperBound(shown.upper) + 1, m_store.size());
    if (first == m_drawnFirst && end == m_drawnEnd)
        return; // samples are never changed in place: same indexes, same data
    m_store.copyTo(first, end, *mDataContainer);
    m_drawnFirst = first;
    m_drawnEnd = end;
}

void WaveGraph::setColor(int color) {
    m_color = color;
    applyPen();
}

void WaveGraph::setLineWidth(int width) {
    m_lineWidth = width;
    applyPen();
}

void WaveGraph::applyPen() {
    const int drawn = std::clamp(m_lineWidth, 0, kMaxDrawnLineWidth);
    setPen(QPen(qColor(), drawn, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
}

} // namespace torvex
