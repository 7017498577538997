#include "ui/wave/overlays/cursor_readout.h"

#include <QMouseEvent>

#include <cmath>

#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/overlay_layout.h"
#include "wave/wave_csv.h"

namespace torvex {

namespace {

constexpr auto kReadoutLayer = "readout";
const QColor kLine(255, 255, 255, 160);
const QColor kColumnText = OverlayTable::kHeadText;
constexpr int kOffset = 10; // pixels between the line and the box

} // namespace

CursorReadout::CursorReadout(WavePlot& plot) : ChartOverlay(plot, kReadoutLayer), m_plot(plot) {
    m_boxSlot = plot.overlayLayout().addMarks(
        OverlayLayout::kReadout,
        [this](const QRect& area, const std::vector<QRect>& taken) { return boxFor(area, taken); });
}

void CursorReadout::setOn(bool on) {
    // Shown, a mouse move repaints the read-out's layer alone.
    if (!setShown(on))
        return;
    if (on) {
        m_plot.setMouseTracking(true);
        m_plot.installEventFilter(this);
        followCursor();
    } else {
        m_plot.removeEventFilter(this);
        m_plot.setMouseTracking(false);
        m_mouse.reset();
        // The layer is a logical one again: this replots the whole chart at
        // once, without the line.
        layer()->replot();
    }
}

void CursorReadout::followCursor() {
    const QPoint pos = m_plot.mapFromGlobal(QCursor::pos());
    moveTo(m_plot.rect().contains(pos) ? std::optional<QPoint>(pos) : std::nullopt);
}

void CursorReadout::freeze() {
    m_frozen = true;
}

void CursorReadout::thaw() {
    if (!m_frozen)
        return;
    m_frozen = false;
    if (isOn())
        followCursor();
}

bool CursorReadout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_plot && !m_frozen) {
        if (event->type() == QEvent::MouseMove)
            moveTo(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            moveTo(std::nullopt);
    }
    return false;
}

void CursorReadout::moveTo(std::optional<QPoint> pos) {
    if (pos == m_mouse)
        return;
    m_mouse = pos;
    // Only the read-out's own box moves: it is placed last, around the others.
    m_plot.overlayLayout().invalidate();
    repaintIfShown();
}

std::optional<int> CursorReadout::column() const {
    if (!isOn() || !m_mouse || !m_plot.axisRect()->rect().contains(*m_mouse))
        return std::nullopt;
    const double x = m_plot.xAxis->pixelToCoord(m_mouse->x());
    return static_cast<int>(std::lround(x));
}

std::vector<CursorReadout::Line> CursorReadout::linesAt(int column) const {
    std::vector<Line> lines;
    for (const WaveGraph* graph : m_plot.allSeries()) {
        if (!graph->visible())
            continue;
        // Only the samples the picture shows: a held chart reads what it draws.
        const SampleStore& samples = graph->samples();
        const int stop = samples.lowerBound(m_plot.stopX());
        if (stop == 0)
            continue;
        int at = std::min(samples.lowerBound(column), stop - 1);
        if (at > 0 && column - samples.keyAt(at - 1) <= samples.keyAt(at) - column)
            --at; // the nearer neighbour, the earlier one on a tie
        const int sampleColumn = samples.keyAt(at);
        const double value = samples.valueAt(at);
        QString text = graph->nameAt(sampleColumn) + QStringLiteral(": ") +
                       QString::fromStdString(waveValueText(value));
        if (sampleColumn != column)
            text += QStringLiteral("  @%1").arg(sampleColumn);
        lines.push_back({graph, sampleColumn, value, text});
    }
    return lines;
}

QString CursorReadout::headText(int column) const {
    QString head = QStringLiteral("x = %1").arg(column);
    const QString time = m_plot.timeTextAt(column);
    if (!time.isEmpty())
        head += QStringLiteral("  t = ") + time;
    return head;
}

OverlayTable CursorReadout::table(int column) const {
    OverlayTable table;
    table.addLine(headText(column), kColumnText);
    for (const Line& line : linesAt(column))
        table.addLine(line.text, line.graph->qColor());
    return table;
}

// Beside the line near the mouse's height, on its right or, when the right
// has no room, its left; moved up or down clear of the tables and marks.
std::vector<QRect> CursorReadout::boxFor(const QRect& area, const std::vector<QRect>& taken) const {
    const std::optional<int> at = column();
    if (!at)
        return {};
    const int px = qRound(m_plot.xAxis->coordToPixel(*at));
    const QSize size = table(*at).size(OverlayTable::fontFor(m_plot.font()));
    const int top = m_mouse->y() - size.height() / 2;
    const QRect right(QPoint(px + kOffset, top), size);
    const QRect left(QPoint(px - kOffset - size.width(), top), size);
    std::vector<QRect> choices{right, left};
    if (right.right() > area.right())
        std::swap(choices[0], choices[1]);
    return {clearPlaceOf(choices, taken, area)};
}

void CursorReadout::paint(QCPPainter* painter) {
    const std::optional<int> at = column();
    if (!at)
        return;
    const QRect area = m_plot.axisRect()->rect();
    const int px = qRound(m_plot.xAxis->coordToPixel(*at));
    painter->setPen(QPen(kLine, 1, Qt::DashLine));
    painter->drawLine(QLineF(px, area.top(), px, area.bottom()));
    const std::vector<QRect> box = m_plot.overlayLayout().marksOf(m_boxSlot, area);
    if (box.empty())
        return;
    table(*at).draw(*painter, OverlayTable::fontFor(m_plot.font()), box.front().topLeft());
    noteDrawn(box.front());
}

} // namespace torvex
