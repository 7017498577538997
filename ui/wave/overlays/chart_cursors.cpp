#include "ui/wave/overlays/chart_cursors.h"

#include <algorithm>
#include <cmath>

#include "ui/wave/chart/curve_samples.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "wave/time_base.h"
#include "wave/wave_csv.h"

namespace torvex {

namespace {

constexpr auto kCursorLayer = "cursors";
const QColor kColorA(255, 220, 0);
const QColor kColorB(0, 200, 255);
const QColor kBoxFill(20, 20, 20, 215);
const QColor kBoxBorder(150, 150, 150);
const QColor kHeadText(255, 128, 0);
constexpr int kPadding = 4;
constexpr int kColumnGap = 12;

// Full precision for the copied text, six digits in the picture.
QString valueText(const std::optional<double>& value, bool full) {
    if (!value)
        return QStringLiteral("-");
    return full || !std::isfinite(*value) ? QString::fromStdString(waveValueText(*value))
                                          : QString::number(*value, 'g', 6);
}

QString columnText(double column) {
    return QString::number(std::llround(column));
}

} // namespace

ChartCursors::ChartCursors(WavePlot& plot) : ChartOverlay(plot, kCursorLayer), m_plot(plot) {}

void ChartCursors::setOn(bool on) {
    if (!setShown(on))
        return;
    if (on) {
        const QCPRange shown = m_plot.xAxis->range();
        if (!m_a)
            m_a = std::round(shown.lower + shown.size() / 3);
        if (!m_b)
            m_b = std::round(shown.lower + shown.size() * 2 / 3);
    }
    m_plot.requestReplot();
    emit changed();
}

void ChartCursors::place(Which which, double column) {
    if (!std::isfinite(column))
        return;
    const double whole = std::round(column);
    std::optional<double>& cursor = which == Which::A ? m_a : m_b;
    if (cursor == whole)
        return;
    cursor = whole;
    repaintIfShown();
    emit changed();
}

void ChartCursors::step(Which which, int columns) {
    const std::optional<double> now = position(which);
    place(which, now ? *now + columns : m_plot.xAxis->range().center());
}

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

std::vector<ChartCursors::Reading> ChartCursors::readings() const {
    std::vector<Reading> out;
    for (const WaveGraph* graph : m_plot.allSeries()) {
        if (!graph->visible())
            continue;
        const SampleStore& samples = graph->samples();
        const int stop = samples.lowerBound(m_plot.stopX());
        if (stop == 0)
            continue;
        const std::int32_t firstColumn = samples.keyAt(0);
        const std::int32_t lastColumn = samples.keyAt(stop - 1);
        Reading reading{graph, {}, {}, {}, {}, {}};
        for (const Which which : {Which::A, Which::B}) {
            const std::optional<double> column = position(which);
            if (!column)
                continue;
            if (reading.name.isEmpty())
                reading.name = graph->nameAt(static_cast<std::int32_t>(
                    std::clamp(*column, double(firstColumn), double(lastColumn))));
            // Outside the samples the nearest one tells nothing about the cursor's column.
            if (*column < firstColumn || *column > lastColumn)
                continue;
            const std::optional<int> at = nearestSampleIndex(samples, *column, m_plot.stopX());
            if (!at)
                continue;
            (which == Which::A ? reading.atA : reading.atB) = samples.valueAt(*at);
            (which == Which::A ? reading.columnA : reading.columnB) = samples.keyAt(*at);
        }
        if (!reading.name.isEmpty())
            out.push_back(reading);
    }
    return out;
}

QString ChartCursors::cursorValueText(Which which, const std::optional<double>& value,
                                      const std::optional<std::int32_t>& sampleColumn,
                                      bool full) const {
    const std::optional<double> column = position(which);
    if (!column)
        return QStringLiteral("-");
    if (!value || !sampleColumn)
        return tr("无样本");
    QString text = valueText(value, full);
    if (*sampleColumn != *column)
        text += QStringLiteral(" @%1").arg(*sampleColumn);
    return text;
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
        const std::optional<double> perColumn =
            *columns != 0 ? std::optional<double>(*seconds / *columns) : std::nullopt;
        line += QString::fromUtf8("\tΔt=") +
                QString::fromStdString(timeText(*seconds, *seconds, perColumn.value_or(0)));
        if (*seconds != 0)
            line += QString::fromUtf8("\t1/Δt=%1 Hz").arg(1.0 / std::abs(*seconds), 0, 'g', 6);
    }
    return line;
}

QStringList ChartCursors::tableLines(bool full) const {
    QStringList lines{headLine(Which::A), headLine(Which::B), deltaLine(),
                      QString::fromUtf8("\tA\tB\tΔy")};
    for (const Reading& r : readings()) {
        const std::optional<double> delta =
            r.atA && r.atB ? std::optional<double>(*r.atB - *r.atA) : std::nullopt;
        lines << r.name + QLatin1Char('\t') + cursorValueText(Which::A, r.atA, r.columnA, full) +
                     QLatin1Char('\t') + cursorValueText(Which::B, r.atB, r.columnB, full) +
                     QLatin1Char('\t') + valueText(delta, full);
    }
    return lines;
}

void ChartCursors::draw(QCPPainter* painter) {
    const QRect area = m_plot.axisRect()->rect();
    painter->setFont(tableFont());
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
    drawTable(painter);
}

// The first three lines (A, B, Δ) are drawn whole; below them the curves'
// cells line up in columns as wide as their widest text.
ChartCursors::TableLayout ChartCursors::tableLayout(const QFontMetrics& metrics) const {
    TableLayout layout;
    const QStringList lines = tableLines(false);
    int headWidth = 0;
    for (int row = 0; row < lines.size(); ++row) {
        if (row < kHeadRows) {
            QString head = lines[row];
            head.replace(QLatin1Char('\t'), QStringLiteral("   "));
            headWidth = std::max(headWidth, metrics.horizontalAdvance(head));
            layout.cells.push_back({head});
            continue;
        }
        layout.cells.push_back(lines[row].split(QLatin1Char('\t')));
        const QStringList& cells = layout.cells.back();
        layout.widths.resize(std::max(layout.widths.size(), std::size_t(cells.size())), 0);
        for (int i = 0; i < cells.size(); ++i)
            layout.widths[std::size_t(i)] =
                std::max(layout.widths[std::size_t(i)], metrics.horizontalAdvance(cells[i]));
    }
    int width = -kColumnGap;
    for (const int w : layout.widths)
        width += w + kColumnGap;
    width = std::max(width, headWidth);
    layout.lineHeight = metrics.height();
    const QRect area = m_plot.axisRect()->rect();
    layout.box = QRect(area.left() + kPadding, area.top() + kPadding, width + 2 * kPadding,
                       layout.lineHeight * static_cast<int>(lines.size()) + 2 * kPadding);
    return layout;
}

QFont ChartCursors::tableFont() const {
    QFont font = m_plot.font();
    font.setBold(true);
    return font;
}

QRect ChartCursors::tableRect() const {
    if (!isOn())
        return {};
    return tableLayout(QFontMetrics(tableFont())).box;
}

void ChartCursors::drawTable(QCPPainter* painter) {
    const TableLayout layout = tableLayout(QFontMetrics(painter->font()));
    painter->setPen(QPen(kBoxBorder));
    painter->setBrush(kBoxFill);
    painter->drawRect(layout.box);

    const std::vector<Reading> curves = readings();
    const auto headRows = static_cast<std::size_t>(kHeadRows);
    for (std::size_t row = 0; row < layout.cells.size(); ++row) {
        QColor color = kHeadText;
        if (row == 0)
            color = kColorA;
        else if (row == 1)
            color = kColorB;
        else if (row > headRows && row - headRows - 1 < curves.size())
            color = curves[row - headRows - 1].graph->qColor();
        painter->setPen(color);
        int x = layout.box.left() + kPadding;
        const int y = layout.box.top() + kPadding + layout.lineHeight * static_cast<int>(row);
        if (row < headRows) {
            painter->drawText(QRect(x, y, layout.box.width(), layout.lineHeight),
                              Qt::AlignLeft | Qt::AlignVCenter, layout.cells[row].front());
            continue;
        }
        const QStringList& cells = layout.cells[row];
        for (int i = 0; i < cells.size(); ++i) {
            const int w = layout.widths[std::size_t(i)];
            // Numbers line up on the right, names on the left.
            painter->drawText(QRect(x, y, w, layout.lineHeight),
                              (i > 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                              cells[i]);
            x += w + kColumnGap;
        }
    }
}

} // namespace torvex
