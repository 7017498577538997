/*
 * Writes sample values next to the curves. On each paint the overlay goes through the curves and
 * hands the ones to be labelled to drawDataLabels, which gets finished pixel positions from
 * placeDataLabels and only paints them. Positions depend on the font and the current axis ranges,
 * so they are worked out anew each time and nothing is kept. Each curve is placed by itself,
 * without regard to the labels of the others.
 */
#include "ui/wave/overlays/data_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"

namespace torvex {

namespace {

constexpr double kLeaderLength = 8; // pixels between the point and its box
constexpr int kTextPadding = 2;
constexpr double kGap = 4; // least room between two boxes
const QColor kBoxFill(255, 255, 225);
const QColor kBoxBorder(128, 128, 128);

constexpr auto kOverlayLayer = "dataLabels";

QCPLayer* overlayLayer(QCustomPlot& plot) {
    // QCustomPlot refuses a second layer of the same name, so an existing one is looked up first.
    if (QCPLayer* existing = plot.layer(QString::fromLatin1(kOverlayLayer)))
        return existing;
    plot.addLayer(QString::fromLatin1(kOverlayLayer), plot.layer(QStringLiteral("main")),
                  QCustomPlot::limAbove);
    return plot.layer(QString::fromLatin1(kOverlayLayer));
}

} // namespace

DataLabelOverlay::DataLabelOverlay(WavePlot& plot)
    : QCPLayerable(&plot, QString(), nullptr), m_plot(plot) {
    // The base class, given no layer name, has put the overlay on the plot's current layer; this
    // moves it to its own.
    setLayer(overlayLayer(plot));
    setAntialiased(false);
}

void DataLabelOverlay::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    applyAntialiasingHint(painter, mAntialiased, QCP::aeOther);
}

// A box that reaches past the axis rectangle, such as one above a point near the top, is cut off
// there.
QRect DataLabelOverlay::clipRect() const {
    return m_plot.axisRect()->rect();
}

void DataLabelOverlay::draw(QCPPainter* painter) {
    // Series numbers start at 1, so the last one is kSeriesCount itself.
    for (int n = 1; n <= kSeriesCount; ++n) {
        const WaveGraph* graph = m_plot.series(n);
        if (graph->visible() && graph->dataLabelsVisible())
            drawDataLabels(*painter, *graph, graph->qColor());
    }
}

QString dataLabelText(double value) {
    if (std::abs(value) >= 1e9)
        return QString::number(value, 'g', 6);
    // Three decimals guarantee a point in the text, so stripping zeros cannot eat into the whole
    // part: 100 gives "100.000", then "100.", then "100".
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A small negative value rounds to a signed zero: -0.0004 gives "-0.000", which is stripped to
    // "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

std::vector<DataLabel> placeDataLabels(const QCPGraph& graph, const QFontMetrics& metrics) {
    std::vector<DataLabel> labels;
    const QCPAxis* keyAxis = graph.keyAxis();
    const QCPAxis* valueAxis = graph.valueAxis();
    const QSharedPointer<QCPGraphDataContainer> data = graph.data();
    if (!keyAxis || !valueAxis || data->isEmpty())
        return labels;

    const QCPRange shown = keyAxis->range();
    auto it = data->findBegin(shown.lower, false);
    // The drawing data holds a sample beyond each end of the window: the
    // labels stop at the last sample inside it.
    const auto end = data->findEnd(shown.upper, false);
    const double height = metrics.height();
    double freeFrom = -std::numeric_limits<double>::infinity(); // first pixel not taken
    while (it < end) {
        // A missing value has no height to draw at, and it must not take up room either.
        if (std::isnan(it->value)) {
            ++it;
            continue;
        }
        const double px = keyAxis->coordToPixel(it->key);
        QString text = dataLabelText(it->value);
        const double width = metrics.horizontalAdvance(text) + 2 * kTextPadding;
        // Boxes are centred on their point. With the last box ending at pixel 115, freeFrom is
        // 119, and a 30 pixel wide box needs its point at 134 or beyond.
        if (px - width / 2 < freeFrom) {
            // This box would touch the last one: go on at the first point whose
            // box clears it (a binary search, not a walk over the samples),
            // never beyond the window's last sample.
            const auto next = data->findBegin(keyAxis->pixelToCoord(freeFrom + width / 2), false);
            // At least one step forward, so rounding in the pixel conversion cannot stall the
            // loop. The sample found may have a wider text than the one rejected, so it is tested
            // again from the top.
            it = std::min(std::max(next, it + 1), end);
            continue;
        }
        const double py = valueAxis->coordToPixel(it->value);
        const QRectF box(px - width / 2, py - kLeaderLength - height, width, height);
        labels.push_back({it->key, QPointF(px, py), box, std::move(text)});
        freeFrom = box.right() + kGap;
        ++it;
    }
    return labels;
}

void drawDataLabels(QCPPainter& painter, const QCPGraph& graph, const QColor& leaderColor) {
    // Set before the metrics are taken, so the boxes are measured in the font that is drawn.
    painter.setFont(QFont(QStringLiteral("Arial"), 8));
    const QPen leaderPen(leaderColor);
    const QPen borderPen(kBoxBorder);
    const QPen textPen(Qt::black);
    for (const DataLabel& label : placeDataLabels(graph, QFontMetrics(painter.font()))) {
        painter.setPen(leaderPen);
        painter.drawLine(label.point, label.point - QPointF(0, kLeaderLength));
        painter.setPen(borderPen);
        painter.setBrush(kBoxFill);
        painter.drawRect(label.box);
        painter.setPen(textPen);
        painter.drawText(label.box, Qt::AlignCenter, label.text);
    }
}

} // namespace torvex
