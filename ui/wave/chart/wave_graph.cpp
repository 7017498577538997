#include "ui/wave/chart/wave_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/series_colors.h"
#include "ui/wave/chart/channel_name.h"
#include "ui/wave/chart/curve_samples.h"
#include "wave/outlier_fence.h"

namespace torvex {

namespace {

// Which segments of a line may be drawn as one without changing a pixel.
struct SegmentJoining {
    bool straightRuns = false; // a row or column run as one segment, filled as a rectangle
    bool dots = false;         // a dot at the end of the last segment left out
};

// A solid, opaque line of even width draws each segment, square ends
// included, as a rectangle whose edges lie on pixel edges where it runs
// along a row or column, so a run of such segments draws the rectangle of
// the whole run. A dot (a segment of no length) draws the square of the pen's
// width around its point; a width-2 segment's square end covers the centres
// of that square's pixels whichever way it runs, so a dot where the last
// segment ended adds nothing. (Odd widths put the edges on pixel centres,
// where rounding decides, so their segments are drawn one by one; so does a
// painter that scales, as an export may.)
SegmentJoining segmentJoining(const QPainter& painter) {
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::floor(toDevice.dx()) ||
        toDevice.dy() != std::floor(toDevice.dy()) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return {};
    const QPen& pen = painter.pen();
    const qreal width = pen.widthF();
    const bool evenWidth = width >= 2 && width == std::floor(width) && int(width) % 2 == 0;
    const bool joinable = evenWidth && !pen.isCosmetic() && pen.style() == Qt::SolidLine &&
                          pen.capStyle() == Qt::SquareCap &&
                          pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255;
    return {joinable, joinable && width == 2};
}

// `next` goes on from where `last` ended in the same direction along the
// same row or column (a dot lies along either).
bool continuesStraight(const QLine& last, const QLine& next) {
    const auto onward = [](int from, int to, int further) {
        return (from <= to && to <= further) || (from >= to && to >= further);
    };
    if (last.dy() == 0 && next.dy() == 0)
        return onward(last.x1(), last.x2(), next.x2());
    if (last.dx() == 0 && next.dx() == 0)
        return onward(last.y1(), last.y2(), next.y2());
    return false;
}

// Appends the line's next segment, drawn as one with the last where that
// changes no pixel.
void appendSegment(QList<QLine>& segments, const QLine& next, SegmentJoining joining) {
    if (!segments.isEmpty() && segments.constLast().p2() == next.p1()) {
        QLine& last = segments.last();
        if (joining.dots && next.p1() == next.p2())
            return;
        if (joining.straightRuns && continuesStraight(last, next)) {
            last.setP2(next.p2());
            return;
        }
    }
    segments.append(next);
}

} // namespace

WaveGraph::WaveGraph(QCPAxis* keyAxis, QCPAxis* valueAxis, int number)
    : QCPGraph(keyAxis, valueAxis) {
    const QString name = channelName(number);
    setName(name);
    setObjectName(name);
    setLineStyle(lsLine);
    setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    setAntialiased(false);
    setAntialiasedFill(false);
    setSelectable(QCP::stNone);
    setAdaptiveSampling(true);
    setColor(DefaultSeriesColors[static_cast<std::size_t>(number - 1)]);
    m_names = {{std::numeric_limits<std::int32_t>::min(), name}};
}

void WaveGraph::renameFrom(std::int32_t from, const QString& name) {
    if (name == m_names.back().name)
        return;
    setName(name);
    while (m_names.size() > 1 && m_names.back().from >= from)
        m_names.pop_back();
    const bool lastHoldsSamples =
        m_store.size() > 0 && m_store.keyAt(m_store.size() - 1) >= m_names.back().from;
    if (lastHoldsSamples) {
        m_names.push_back({from, name});
        return;
    }
    // Nothing was stored under the last name: it only changes.
    m_names.back().name = name;
    if (m_names.size() > 1 && m_names[m_names.size() - 2].name == name)
        m_names.pop_back();
}

QString WaveGraph::nameAt(std::int32_t column) const {
    const auto after =
        std::upper_bound(m_names.begin(), m_names.end(), column,
                         [](std::int32_t at, const NameSpan& span) { return at < span.from; });
    return std::prev(after)->name;
}

void WaveGraph::addSample(double x, double y) {
    // Infinities are kept with their sign for the read-outs and the CSV; the
    // value ranges leave them out and the picture draws them as a gap.
    m_store.append(x, y);
}

void WaveGraph::clearSamples() {
    m_store.clear();
    m_names = {{std::numeric_limits<std::int32_t>::min(), name()}};
    mDataContainer->clear();
    mDataContainer->squeeze();
    m_drawnFirst = m_drawnEnd = 0;
}

void WaveGraph::leaveOutOutliers() {
    m_store.leaveOutOutliers(outlierFence(m_store));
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
    copySamples(m_store, first, end, *mDataContainer);
    m_drawnFirst = first + dropped;
    m_drawnEnd = end + dropped;
}

bool WaveGraph::isPlainLine() const {
    const QCPAxis* keyAxis = mKeyAxis.data();
    const QCPAxis* valueAxis = mValueAxis.data();
    const auto even = [](const QCPAxis* axis) {
        return axis->scaleType() == QCPAxis::stLinear && !axis->rangeReversed();
    };
    return keyAxis && valueAxis && keyAxis->orientation() == Qt::Horizontal &&
           valueAxis->orientation() == Qt::Vertical && even(keyAxis) && even(valueAxis) &&
           mLineStyle == lsLine && mScatterStyle.isNone() && mBrush.style() == Qt::NoBrush &&
           mSelection.isEmpty() && mSelectable != QCP::stWhole;
}

// What the chart library does for a plain line, without its copies of the
// data and its call per coordinate: the same shown samples, one beyond each
// end, turned into pixels by the same arithmetic as its axes', in the same
// order of operations (this file is compiled without fused multiply-adds so
// that the results are the same to the last bit). More than two samples a
// pixel column the library thins out, and draws itself.
void WaveGraph::draw(QCPPainter* painter) {
    if (!isPlainLine()) {
        QCPGraph::draw(painter);
        return;
    }
    const QCPAxis* keyAxis = mKeyAxis.data();
    const QCPAxis* valueAxis = mValueAxis.data();
    const QCPRange keys = keyAxis->range();
    const QCPRange values = valueAxis->range();
    if (keys.size() <= 0 || mDataContainer->isEmpty())
        return;
    QCPGraphDataContainer::const_iterator begin;
    QCPGraphDataContainer::const_iterator end;
    getVisibleDataBounds(begin, end, QCPDataRange(0, dataCount()).adjusted(-1, 1));
    if (begin == end)
        return;
    const int count = static_cast<int>(end - begin);
    if (mAdaptiveSampling) {
        const double keyPixelSpan =
            qAbs(keyAxis->coordToPixel(begin->key) - keyAxis->coordToPixel((end - 1)->key));
        if (2 * keyPixelSpan + 2 < static_cast<double>(std::numeric_limits<int>::max()) &&
            count >= static_cast<int>(2 * keyPixelSpan + 2)) {
            QCPGraph::draw(painter);
            return;
        }
    }
    const QCPAxisRect* keyRect = keyAxis->axisRect();
    const QCPAxisRect* valueRect = valueAxis->axisRect();
    m_points.resize(count);
    QPointF* point = m_points.data();
    for (auto it = begin; it != end; ++it, ++point) {
        point->setX((it->key - keys.lower) / keys.size() * keyRect->width() + keyRect->left());
        point->setY(valueRect->bottom() -
                    (it->value - values.lower) / values.size() * valueRect->height());
    }
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    drawLinePlot(painter, m_points);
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
    // painter together here (joined and split into lines and rectangles
    // where that changes no pixel): the same pixels at a fraction of the cost.
    if (qFuzzyCompare(painter->pen().widthF(), 1.0)) {
        QPen cosmetic = painter->pen(); // a 1-pixel line is drawn as the cosmetic one it looks like
        cosmetic.setWidth(0);
        painter->setPen(cosmetic);
    }
    const SegmentJoining joining = segmentJoining(*painter);
    const auto isGap = [](const QPointF& p) { return qIsNaN(p.x()) || qIsNaN(p.y()); };
    m_segments.clear();
    const QPointF* previous = nullptr; // the last point drawn to, none after a gap
    for (const QPointF& point : lines) {
        if (isGap(point)) {
            previous = nullptr;
            continue;
        }
        if (previous)
            appendSegment(m_segments, QLineF(*previous, point).toLine(), joining);
        previous = &point;
    }
    if (!joining.straightRuns) {
        painter->drawLines(m_segments);
        return;
    }
    // Such a segment along a row or column draws exactly the rectangle it
    // covers, square ends included, and a filled rectangle costs the painter
    // a fraction of what a line does.
    const int half = qRound(painter->pen().widthF()) / 2;
    m_rectangles.clear();
    m_slanted.clear();
    for (const QLine& segment : std::as_const(m_segments)) {
        if (segment.dx() != 0 && segment.dy() != 0) {
            m_slanted.append(segment);
            continue;
        }
        const QPoint topLeft(std::min(segment.x1(), segment.x2()) - half,
                             std::min(segment.y1(), segment.y2()) - half);
        const QPoint bottomRight(std::max(segment.x1(), segment.x2()) + half - 1,
                                 std::max(segment.y1(), segment.y2()) + half - 1);
        m_rectangles.append(QRect(topLeft, bottomRight));
    }
    painter->drawLines(m_slanted);
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->setPen(Qt::NoPen);
    painter->setBrush(pen.color());
    painter->drawRects(m_rectangles);
    painter->setPen(pen);
    painter->setBrush(brush);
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
