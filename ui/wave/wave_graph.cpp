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
    // Infinite values would wreck the scale and the rasteriser; NaN is a gap.
    m_store.append(x, std::isfinite(y) ? y : std::numeric_limits<double>::quiet_NaN());
}

void WaveGraph::clearSamples() {
    m_store.clear();
    mDataContainer->clear();
    mDataContainer->squeeze();
    m_drawnFirst = m_drawnEnd = 0;
}

std::pair<int, int> WaveGraph::shownIndexes(const QCPRange& shown, double stopX) const {
    const int stop = m_store.lowerBound(stopX);
    const int first = std::min(m_store.lowerBound(shown.lower), stop);
    return {first, std::min(m_store.upperBound(shown.upper), stop)};
}

void WaveGraph::prepareDrawing(const QCPRange& shown, double stopX) {
    const auto [shownFirst, shownEnd] = shownIndexes(shown, stopX);
    const int stop = m_store.lowerBound(stopX);
    const int first = std::max(shownFirst - 1, 0);
    const int end = std::min(shownEnd + 1, stop);
    const std::int64_t dropped = m_store.dropped();
    if (first + dropped == m_drawnFirst && end + dropped == m_drawnEnd)
        return; // samples are never changed in place: same samples, same data
    m_store.copyTo(first, end, *mDataContainer);
    m_drawnFirst = first + dropped;
    m_drawnEnd = end + dropped;
}

void WaveGraph::drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const {
    if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0)
        return;
    applyDefaultAntialiasingHint(painter);
    const bool bySegment = mParentPlot->plottingHints().testFlag(QCP::phFastPolylines) &&
                           painter->pen().style() == Qt::SolidLine &&
                           !painter->testRenderHint(QPainter::Antialiasing) &&
                           !painter->modes().testFlag(QCPPainter::pmVectorized) &&
                           !painter->modes().testFlag(QCPPainter::pmNoCaching);
    if (!bySegment) {
        drawPolyline(painter, lines);
        return;
    }
    // The chart library draws such a line segment by segment, each rounded to
    // whole pixels, one painter call apiece. The same segments go to the
    // painter in one call here: the same pixels at a fraction of the calls.
    if (qFuzzyCompare(painter->pen().widthF(), 1.0)) {
        QPen cosmetic = painter->pen(); // a 1-pixel line is drawn as the cosmetic one it looks like
        cosmetic.setWidth(0);
        painter->setPen(cosmetic);
    }
    const auto isGap = [](const QPointF& p) { return qIsNaN(p.x()) || qIsNaN(p.y()); };
    m_segments.clear();
    const QPointF* previous = nullptr; // the last point drawn to, none after a gap
    for (const QPointF& point : lines) {
        if (isGap(point)) {
            previous = nullptr;
            continue;
        }
        if (previous)
            m_segments.append(QLineF(*previous, point).toLine());
        previous = &point;
    }
    painter->drawLines(m_segments);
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
