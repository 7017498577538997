/*
 * Draws two vertical measuring cursors, A and B, over the wave chart, with a table of what the
 * curves read there. The positions are optional whole columns that outlive switching the cursors
 * off. Switching on or off replots the whole chart, while moving a cursor repaints only the cursor
 * layer; both announce the change. At each paint the positions are turned into tab-separated text
 * lines, which the table drawing splits into cells, measures and colours.
 */
#include "ui/wave/chart_cursors.h"

#include <algorithm>
#include <cmath>

#include "ui/wave/curve_samples.h"
#include "ui/wave/time_base.h"
#include "ui/wave/wave_csv.h"
#include "ui/wave/wave_graph.h"
#include "ui/wave/wave_plot.h"

namespace torvex {

namespace {

constexpr auto kCursorLayer = "cursors";
const QColor kColorA(255, 220, 0);
const QColor kColorB(0, 200, 255);
// Alpha 215 of 255 lets the curves show faintly through the table.
const QColor kBoxFill(20, 20, 20, 215);
const QColor kBoxBorder(150, 150, 150);
const QColor kHeadText(255, 128, 0);
constexpr int kPadding = 4;
constexpr int kColumnGap = 12;

// Finds the layer by name or creates it; with no reference layer given, the library puts the new
// one above the topmost layer of that moment. addLayer returns only success, so the layer is
// looked up again.
QCPLayer* cursorLayer(QCustomPlot& plot) {
    if (QCPLayer* existing = plot.layer(QString::fromLatin1(kCursorLayer)))
        return existing;
    plot.addLayer(QString::fromLatin1(kCursorLayer), nullptr, QCustomPlot::limAbove);
    return plot.layer(QString::fromLatin1(kCursorLayer));
}

QString valueText(const std::optional<double>& value) {
    return value ? QString::fromStdString(waveValueText(*value)) : QStringLiteral("-");
}

// Converting to an integer keeps large columns readable: QString::number on a double would give
// 1234567 as 1.23457e+06.
QString columnText(double column) {
    return QString::number(std::llround(column));
}

} // namespace

ChartCursors::ChartCursors(WavePlot& plot) : QCPLayerable(&plot, QString(), nullptr), m_plot(plot) {
    setLayer(cursorLayer(plot));
    layer()->setMode(QCPLayer::lmLogical);
    setAntialiased(false);
    setVisible(false);
}

void ChartCursors::setOn(bool on) {
    if (on == m_on)
        return;
    m_on = on;
    setVisible(on);
    // Like the read-out: a buffer of its own only while shown.
    layer()->setMode(on ? QCPLayer::lmBuffered : QCPLayer::lmLogical);
    // Only a cursor without a position gets a default, at one and two thirds of the shown range: 0
    // … 900 gives 300 and 600. A cursor placed earlier stays where it was, even outside the shown
    // range.
    if (on) {
        const QCPRange shown = m_plot.xAxis->range();
        if (!m_a)
            m_a = std::round(shown.lower + shown.size() / 3);
        if (!m_b)
            m_b = std::round(shown.lower + shown.size() * 2 / 3);
    }
    // The layer's mode has just changed, and with it the chart's paint buffers, so the whole chart
    // is replotted instead of this layer alone.
    m_plot.requestReplot();
    emit changed();
}

// Snaps to the nearest whole column and stays silent if the cursor is already there: with A at 12,
// a drag to 12.4 neither repaints nor emits. An unset cursor equals no number, so its first
// placement goes through. Positions are stored and announced even while the cursors are off.
void ChartCursors::place(Which which, double column) {
    if (!std::isfinite(column))
        return;
    const double whole = std::round(column);
    std::optional<double>& cursor = which == Which::A ? m_a : m_b;
    if (cursor == whole)
        return;
    cursor = whole;
    redraw();
    emit changed();
}

// A cursor without a position goes to the middle of the shown range, whatever the step. The result
// is not held within that range.
void ChartCursors::step(Which which, int columns) {
    const std::optional<double> now = position(which);
    place(which, now ? *now + columns : m_plot.xAxis->range().center());
}

// Repaints the cursor layer without drawing the curves again. This relies on the buffered mode
// setOn gives the layer; for a logical layer the library would replot the whole chart.
void ChartCursors::redraw() {
    if (m_on)
        layer()->replot();
}

// Only the horizontal distance counts, up to and including kGrabPixels. B is tested last and wins
// a tie, so it is the one found when both share a column.
std::optional<ChartCursors::Which> ChartCursors::lineAt(const QPointF& pos) const {
    std::optional<Which> nearest;
    double nearestDistance = kGrabPixels;
    for (const Which which : {Which::A, Which::B}) {
        const std::optional<double> column = position(which);
        if (!column)
            continue;
        const double distance = std::abs(m_plot.xAxis->coordToPixel(*column) - pos.x());
        if (distance <= nearestDistance) {
            nearest = which;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Signed: negative when B stands left of A.
std::optional<double> ChartCursors::deltaColumns() const {
    if (!m_a || !m_b)
        return std::nullopt;
    return *m_b - *m_a;
}

std::optional<double> ChartCursors::deltaSeconds() const {
    if (!m_a || !m_b)
        return std::nullopt;
    const TimeBase& base = m_plot.timeBase();
    const std::optional<double> at = base.secondsAt(*m_a);
    const std::optional<double> bt = base.secondsAt(*m_b);
    if (!at || !bt)
        return std::nullopt;
    return *bt - *at;
}

// One entry per visible curve, in series order; drawTable depends on that order to match rows with
// colours.
std::vector<ChartCursors::Reading> ChartCursors::readings() const {
    std::vector<Reading> out;
    for (const WaveGraph* graph : m_plot.allSeries()) {
        if (!graph->visible())
            continue;
        const SampleStore& samples = graph->samples();
        Reading reading{graph, {}, {}, {}};
        for (const Which which : {Which::A, Which::B}) {
            const std::optional<double> column = position(which);
            if (!column)
                continue;
            // The chart's stop column is passed along so that a held picture is read with the same
            // limit it is drawn with.
            const std::optional<int> at = nearestSampleIndex(samples, *column, m_plot.stopX());
            if (!at)
                continue;
            (which == Which::A ? reading.atA : reading.atB) = samples.valueAt(*at);
            // The name comes from A's sample if there is one, else from B's, so a curve renamed
            // between the cursors is listed under its name at A.
            if (reading.name.isEmpty())
                reading.name = graph->nameAt(samples.keyAt(*at));
        }
        // An empty name means neither cursor found a sample, and the curve gets no row.
        if (!reading.name.isEmpty())
            out.push_back(reading);
    }
    return out;
}

QString ChartCursors::headLine(Which which) const {
    const std::optional<double> column = position(which);
    QString line = QString::fromUtf8(which == Which::A ? "A" : "B");
    if (!column)
        return line + QStringLiteral("\t-");
    line += QStringLiteral("\tx=") + columnText(*column);
    const QString time = m_plot.timeTextAt(*column);
    if (!time.isEmpty())
        line += QStringLiteral("\tt=") + time;
    return line;
}

QString ChartCursors::deltaLine() const {
    const std::optional<double> columns = deltaColumns();
    if (!columns)
        return QString::fromUtf8("Δx\t-");
    QString line = QString::fromUtf8("Δx=") + columnText(*columns);
    if (const std::optional<double> seconds = deltaSeconds()) {
        // The time per column serves as the resolution of the text: 50 columns in 0.1 s give 0.002
        // s. With both cursors on one column there is nothing to divide by, and 0 is passed.
        const std::optional<double> perColumn =
            *columns != 0 ? std::optional<double>(*seconds / *columns) : std::nullopt;
        line += QString::fromUtf8("\tΔt=") +
                QString::fromStdString(timeText(*seconds, *seconds, perColumn.value_or(0)));
        // Two equal times have no frequency. The absolute value keeps it positive when B precedes
        // A: −0.1 s still reads 10 Hz.
        if (*seconds != 0)
            line += QString::fromUtf8("\t1/Δt=%1 Hz").arg(1.0 / std::abs(*seconds), 0, 'g', 6);
    }
    return line;
}

// Four head lines, then one line per reading; drawTable counts on exactly this layout. The fourth
// begins with a tab to leave the cell above the names empty.
QStringList ChartCursors::tableLines() const {
    QStringList lines{headLine(Which::A), headLine(Which::B), deltaLine(),
                      QString::fromUtf8("\tA\tB\tΔy")};
    for (const Reading& r : readings()) {
        const std::optional<double> delta =
            r.atA && r.atB ? std::optional<double>(*r.atB - *r.atA) : std::nullopt;
        lines << r.name + QLatin1Char('\t') + valueText(r.atA) + QLatin1Char('\t') +
                     valueText(r.atB) + QLatin1Char('\t') + valueText(delta);
    }
    return lines;
}

void ChartCursors::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    applyAntialiasingHint(painter, mAntialiased, QCP::aeOther);
}

// Keeps lines of cursors outside the shown range, and a table larger than the plot, from painting
// over the axes and legend.
QRect ChartCursors::clipRect() const {
    return m_plot.axisRect()->rect();
}

void ChartCursors::draw(QCPPainter* painter) {
    const QRect area = m_plot.axisRect()->rect();
    QFont font = m_plot.font();
    font.setBold(true);
    // Must be set before drawTable, which measures its cells with the painter's font.
    painter->setFont(font);
    for (const Which which : {Which::A, Which::B}) {
        const std::optional<double> column = position(which);
        if (!column)
            continue;
        const QColor color = which == Which::A ? kColorA : kColorB;
        const int px = qRound(m_plot.xAxis->coordToPixel(*column));
        painter->setPen(QPen(color, 1));
        painter->drawLine(QLineF(px, area.top(), px, area.bottom()));
        painter->drawText(QPoint(px + 3, area.bottom() - kPadding),
                          QString::fromLatin1(which == Which::A ? "A" : "B"));
    }
    // Comes last so the table covers the cursor lines.
    drawTable(painter);
}

// The table's cells line up in columns as wide as their widest text.
void ChartCursors::drawTable(QCPPainter* painter) {
    const QStringList lines = tableLines();
    const QFontMetrics metrics(painter->font());
    std::vector<QStringList> cells;
    std::vector<int> widths;
    for (const QString& line : lines) {
        cells.push_back(line.split(QLatin1Char('\t')));
        const QStringList& row = cells.back();
        // Rows differ in their number of cells, so the widths grow to fit the longest row.
        if (widths.size() < static_cast<std::size_t>(row.size()))
            widths.resize(static_cast<std::size_t>(row.size()), 0);
        for (int i = 0; i < row.size(); ++i)
            widths[static_cast<std::size_t>(i)] =
                std::max(widths[static_cast<std::size_t>(i)], metrics.horizontalAdvance(row[i]));
    }
    int width = 0;
    for (const int w : widths)
        width += w + kColumnGap;
    const int lineHeight = metrics.height();
    const QRect area = m_plot.axisRect()->rect();
    // The gap after the last column is taken off again: widths 30, 50 and 40 add up to 156 with
    // gaps, and the box is 156 + 8 − 12 = 152 wide.
    const QRect box(area.left() + kPadding, area.top() + kPadding,
                    width + 2 * kPadding - kColumnGap,
                    lineHeight * static_cast<int>(lines.size()) + 2 * kPadding);
    painter->setPen(QPen(kBoxBorder));
    painter->setBrush(kBoxFill);
    painter->drawRect(box);

    const std::vector<Reading> curves = readings();
    // Must equal the number of head lines in tableLines; row 4 then takes the colour of the first
    // reading.
    constexpr std::size_t headRows = 4;
    for (std::size_t row = 0; row < cells.size(); ++row) {
        QColor color = kHeadText;
        if (row == 0)
            color = kColorA;
        else if (row == 1)
            color = kColorB;
        else if (row >= headRows && row - headRows < curves.size())
            color = curves[row - headRows].graph->qColor();
        painter->setPen(color);
        int x = box.left() + kPadding;
        const int y = box.top() + kPadding + lineHeight * static_cast<int>(row);
        for (int i = 0; i < cells[row].size(); ++i) {
            // The right-aligned cells start one row before the readings, so the headings A, B and
            // Δy stand over their numbers.
            const int w = widths[static_cast<std::size_t>(i)];
            // Numbers line up on the right, names and heads on the left.
            const bool number = row + 1 >= headRows && i > 0;
            painter->drawText(QRect(x, y, w, lineHeight),
                              (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                              cells[row][i]);
            x += w + kColumnGap;
        }
    }
}

} // namespace torvex
