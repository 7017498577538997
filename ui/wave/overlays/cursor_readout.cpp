#include "ui/wave/overlays/cursor_readout.h"

#include <QMouseEvent>

#include <cmath>

#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "wave/wave_csv.h"

namespace torvex {

namespace {

constexpr auto kReadoutLayer = "readout";
const QColor kLine(255, 255, 255, 160);
const QColor kBoxFill(20, 20, 20, 215);
const QColor kBoxBorder(150, 150, 150);
const QColor kColumnText(255, 128, 0);
constexpr int kPadding = 4;
constexpr int kOffset = 10; // pixels between the line and the box

} // namespace

CursorReadout::CursorReadout(WavePlot& plot) : ChartOverlay(plot, kReadoutLayer), m_plot(plot) {}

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

void CursorReadout::draw(QCPPainter* painter) {
    const std::optional<int> at = column();
    if (!at)
        return;
    const QRect area = m_plot.axisRect()->rect();
    const int px = qRound(m_plot.xAxis->coordToPixel(*at));
    painter->setPen(QPen(kLine, 1, Qt::DashLine));
    painter->drawLine(QLineF(px, area.top(), px, area.bottom()));

    const std::vector<Line> lines = linesAt(*at);
    QFont font = m_plot.font();
    font.setBold(true);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QString head = headText(*at);
    int width = metrics.horizontalAdvance(head);
    for (const Line& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line.text));
    const int lineHeight = metrics.height();
    const QSize size(width + 2 * kPadding,
                     lineHeight * static_cast<int>(lines.size() + 1) + 2 * kPadding);
    // Beside the line, on its left when the right has no room; near the mouse's height.
    int left = px + kOffset;
    if (left + size.width() > area.right())
        left = px - kOffset - size.width();
    int top = std::clamp(m_mouse->y() - size.height() / 2, area.top(),
                         std::max(area.top(), area.bottom() - size.height()));
    const QRect box(QPoint(left, top), size);
    painter->setPen(QPen(kBoxBorder));
    painter->setBrush(kBoxFill);
    painter->drawRect(box);

    QRect text(box.left() + kPadding, box.top() + kPadding, width, lineHeight);
    painter->setPen(kColumnText);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, head);
    for (const Line& line : lines) {
        text.translate(0, lineHeight);
        painter->setPen(line.graph->qColor());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, line.text);
    }
}

} // namespace torvex
