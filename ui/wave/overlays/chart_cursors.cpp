/*
 * Keeps two optional column positions and turns them into lines, labels and a table of readings
 * over the plot. Changes of position or of the shown state are told to the overlay layout, which
 * learns from the callbacks registered in the constructor what room the table and labels need;
 * paint() then draws at the places it hands back. The picture and the text share one path:
 * readings() looks up the samples, tableLines() writes them as tab-separated lines, and table()
 * splits those into coloured cells. Positions are rounded when set, so they compare exactly with
 * sample columns.
 */
#include "ui/wave/overlays/chart_cursors.h"

#include <algorithm>
#include <cmath>

#include "ui/wave/chart/curve_samples.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/overlay_layout.h"
#include "wave/time_base.h"
#include "wave/wave_csv.h"

namespace torvex {

namespace {

constexpr auto kCursorLayer = "cursors";
const QColor kColorA(255, 220, 0);
const QColor kColorB(0, 200, 255);
constexpr int kLabelOffset = 3; // pixels between a line and its label

// Full precision for the copied text, six digits in the picture.
QString valueText(const std::optional<double>& value, bool full) {
    if (!value)
        return QStringLiteral("-");
    // NaN and infinities go through waveValueText() in both modes, so they read alike in the
    // picture and in the copy.
    return full || !std::isfinite(*value) ? QString::fromStdString(waveValueText(*value))
                                          : QString::number(*value, 'g', 6);
}

QString columnText(double column) {
    return QString::number(std::llround(column));
}

} // namespace

// The slots returned here are what paint(), tableRect() and labelRects() later ask the layout
// with. Both callbacks capture this, so they may run only while the overlay lives.
ChartCursors::ChartCursors(WavePlot& plot) : ChartOverlay(plot, kCursorLayer), m_plot(plot) {
    OverlayLayout& layout = plot.overlayLayout();
    m_tableSlot = layout.addTable(OverlayLayout::kCursors,
                                  [this]() -> std::optional<OverlayLayout::TableRequest> {
                                      if (!isOn())
                                          return std::nullopt;
                                      // Measured with tableFont(), the font paint() draws with;
                                      // another font would make the text miss its box.
                                      return {{OverlayCorner::TopLeft, table().size(tableFont())}};
                                  });
    m_labelSlot = layout.addMarks(OverlayLayout::kCursors,
                                  [this](const QRect& area, const std::vector<QRect>& taken) {
                                      return labelBoxes(area, taken);
                                  });
}

// The shown state is set first because the layout callbacks test isOn(), and the positions before
// changed() so that the table is measured with them in it. Positions survive switching off, and a
// cursor placed earlier stays put. A shown range of 100 to 1000 puts unset cursors at 400 and 700.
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
    m_plot.overlayLayout().changed();
    m_plot.requestReplot();
    emit changed();
}

void ChartCursors::place(Which which, double column) {
    if (!std::isfinite(column))
        return;
    const double whole = std::round(column);
    std::optional<double>& cursor = which == Which::A ? m_a : m_b;
    // An unset cursor never equals a number, so its first placement passes; a drag from 41.6 to
    // 42.3 stays on column 42 and ends here without a redraw.
    if (cursor == whole)
        return;
    cursor = whole;
    // The table, its neighbours' places and the statistics of the range all
    // follow: every overlay redraws, not the cursors' layer alone.
    m_plot.overlayLayout().changed();
    emit changed();
}

void ChartCursors::step(Which which, int columns) {
    const std::optional<double> now = position(which);
    place(which, now ? *now + columns : m_plot.xAxis->range().center());
}

// The search starts at the grab distance and narrows with each line found. Equality counts, so a
// line exactly 5 pixels away can be grabbed and B wins a tie: with lines at 100 and 104, a
// position of 102 gives B.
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

// Each cursor's time is looked up on its own, so there is no result when either column has no
// time.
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

// Samples from index stop on are left out, and a curve with none before it gets no reading. A
// curve stays in the list by its name, not its values, so one with both cursors outside its
// samples still gets a row.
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
            // The name comes from the first set cursor, A before B, clamped to the samples: with
            // samples in columns 10 to 50 and A at 60, the name at 50 is used though no value is
            // read.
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
    // A cursor at 100 whose nearest sample lies at 98 reads like "1.5 @98".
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
        // For 200 columns in 0.02 s this is 0.0001 s; with both cursors on one column there is
        // nothing to divide by and timeText() gets 0.
        const std::optional<double> perColumn =
            *columns != 0 ? std::optional<double>(*seconds / *columns) : std::nullopt;
        line += QString::fromUtf8("\tΔt=") +
                QString::fromStdString(timeText(*seconds, *seconds, perColumn.value_or(0)));
        // The sign is dropped, so B lying 0.02 s before A still reads 50 Hz; equal times would
        // divide by zero and get no frequency.
        if (*seconds != 0)
            line += QString::fromUtf8("\t1/Δt=%1 Hz").arg(1.0 / std::abs(*seconds), 0, 'g', 6);
    }
    return line;
}

// table() relies on this order: kHeadRows lines, one heading line, then the curves as readings()
// lists them.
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

std::vector<QRect> ChartCursors::labelBoxes(const QRect& area,
                                            const std::vector<QRect>& taken) const {
    std::vector<QRect> boxes;
    if (!isOn())
        return boxes;
    const QFontMetrics metrics(tableFont());
    // A's box joins the taken ones before B is placed, so B's label has to make way for A's when
    // the lines are close.
    std::vector<QRect> avoid = taken;
    for (const Which which : {Which::A, Which::B}) {
        const std::optional<double> column = position(which);
        if (!column)
            continue;
        const int px = qRound(m_plot.xAxis->coordToPixel(*column));
        const QSize size(metrics.horizontalAdvance(QStringLiteral("A")), metrics.height());
        // QRect::bottom() is the last row inside, hence the + 1: with bottom 399, a padding of 4
        // and a height of 14, the box covers rows 382 to 395 and leaves 4 below it.
        const QRect foot(
            QPoint(px + kLabelOffset, area.bottom() - OverlayTable::kPadding - size.height() + 1),
            size);
        if (!area.intersects(foot))
            continue; // the line is off the plot
        boxes.push_back(clearPlace(foot, avoid, area));
        avoid.push_back(boxes.back());
    }
    return boxes;
}

void ChartCursors::paint(QCPPainter* painter) {
    const QRect area = m_plot.axisRect()->rect();
    const QFont font = tableFont();
    painter->setFont(font);
    const std::vector<QRect> labels = m_plot.overlayLayout().marksOf(m_labelSlot, area);
    std::size_t label = 0;
    for (const Which which : {Which::A, Which::B}) {
        const std::optional<double> column = position(which);
        if (!column)
            continue;
        const QColor color = which == Which::A ? kColorA : kColorB;
        const int px = qRound(m_plot.xAxis->coordToPixel(*column));
        painter->setPen(QPen(color, 1));
        painter->drawLine(QLineF(px, area.top(), px, area.bottom()));
        if (px + kLabelOffset > area.right() || label >= labels.size())
            continue;
        painter->drawText(labels[label], Qt::AlignLeft | Qt::AlignVCenter,
                          QString::fromLatin1(which == Which::A ? "A" : "B"));
        noteDrawn(labels[label++]);
    }
    const QRect box = m_plot.overlayLayout().tableOf(m_tableSlot, area);
    if (box.isNull())
        return;
    table().draw(*painter, font, box.topLeft());
    noteDrawn(box);
}

// The first three lines (A, B, Δ) are drawn whole; below them the curves'
// cells line up in columns as wide as their widest text.
OverlayTable ChartCursors::table() const {
    OverlayTable table;
    const QStringList lines = tableLines(false);
    const std::vector<Reading> curves = readings();
    for (int row = 0; row < lines.size(); ++row) {
        if (row < kHeadRows) {
            QString head = lines[row];
            head.replace(QLatin1Char('\t'), QStringLiteral("   "));
            table.addLine(head, row == 0 ? kColorA : row == 1 ? kColorB : OverlayTable::kHeadText);
            continue;
        }
        // Row 4 is curve 0. On the heading row the subtraction gives -1, which wraps to a huge
        // index, but the row test comes first and picks the heading colour.
        const auto curve = static_cast<std::size_t>(row - kHeadRows - 1);
        table.addRow(lines[row].split(QLatin1Char('\t')), row == kHeadRows || curve >= curves.size()
                                                              ? OverlayTable::kHeadText
                                                              : curves[curve].graph->qColor());
    }
    return table;
}

QFont ChartCursors::tableFont() const {
    return OverlayTable::fontFor(m_plot.font());
}

QRect ChartCursors::tableRect() const {
    if (!isOn())
        return {};
    return m_plot.overlayLayout().tableOf(m_tableSlot, m_plot.axisRect()->rect());
}

std::vector<QRect> ChartCursors::labelRects() const {
    return m_plot.overlayLayout().marksOf(m_labelSlot, m_plot.axisRect()->rect());
}

} // namespace torvex
