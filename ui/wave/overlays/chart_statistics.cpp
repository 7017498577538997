/*
 * Computes figures for each visible curve over the plot's analysis range and shows them as a table
 * or hands them out as text. rows() finds each curve's samples in the range and gets their figures
 * through statisticsOf(), which keeps the last result per curve. Measuring the table, painting it
 * and copying it all go through rows(), so the kept results spare them repeated passes over the
 * same samples.
 */
#include "ui/wave/overlays/chart_statistics.h"

#include <QApplication>
#include <QClipboard>

#include "ui/wave/chart/curve_samples.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/overlays/overlay_layout.h"
#include "wave/wave_csv.h"

namespace torvex {

namespace {

constexpr auto kStatisticsLayer = "statistics";

// cells() fills its columns in this same order; change the two together.
QStringList headings() {
    return {QString::fromUtf8("曲线"), QString::fromUtf8("点数"),  QString::fromUtf8("最小"),
            QString::fromUtf8("最大"), QString::fromUtf8("平均"),  QString::fromUtf8("标准差"),
            QStringLiteral("RMS"),     QString::fromUtf8("峰峰值")};
}

// Full precision for the copied text, six digits in the picture.
QStringList cells(const ChartStatistics::Row& row, bool full) {
    const CurveStatistics& s = row.stats;
    const auto number = [full](double value) {
        return full ? QString::fromStdString(waveValueText(value)) : QString::number(value, 'g', 6);
    };
    return {row.name,       QString::number(s.count), number(s.min), number(s.max),
            number(s.mean), number(s.stdDev),         number(s.rms), number(s.peakToPeak())};
}

} // namespace

ChartStatistics::ChartStatistics(WavePlot& plot)
    : ChartOverlay(plot, kStatisticsLayer), m_plot(plot) {
    m_tableSlot = plot.overlayLayout().addTable(
        OverlayLayout::kStatistics, [this]() -> std::optional<OverlayLayout::TableRequest> {
            if (!isOn())
                return std::nullopt;
            return {{OverlayCorner::TopRight, table().size(OverlayTable::fontFor(m_plot.font()))}};
        });
}

void ChartStatistics::setOn(bool on) {
    if (!setShown(on))
        return;
    // Kept results are forgotten on every switch, before the layout can ask for the table's size,
    // so the count of computations starts from zero too.
    m_kept.fill(std::nullopt);
    m_computations = 0;
    m_plot.overlayLayout().changed();
    m_plot.requestReplot();
}

const CurveStatistics& ChartStatistics::statisticsOf(std::size_t series, const SampleStore& samples,
                                                     int first, int end) const {
    // The key adds the dropped count to the indexes, so it follows the samples and not their
    // places in the store: with 100 dropped, indexes 20 to 50 give 120 to 150, and after 10 more
    // are dropped the same samples at 10 to 40 give that key again. The clears count tells apart
    // equal positions before and after a clear.
    const Kept key{samples.clears(), samples.dropped() + first, samples.dropped() + end, {}};
    std::optional<Kept>& kept = m_kept[series];
    if (!kept || kept->clears != key.clears || kept->from != key.from || kept->to != key.to) {
        kept = key;
        // The qualified name is needed because the member of the same name hides the free
        // function.
        kept->stats = torvex::statisticsOf(samples, first, end);
        ++m_computations;
    }
    return kept->stats;
}

std::vector<ChartStatistics::Row> ChartStatistics::rows() const {
    std::vector<Row> out;
    const QCPRange range = m_plot.analysisRange();
    for (std::size_t series = 0; series < m_plot.allSeries().size(); ++series) {
        const WaveGraph* graph = m_plot.allSeries()[series];
        if (!graph->visible())
            continue;
        const SampleStore& samples = graph->samples();
        const auto [first, end] = sampleIndexesIn(samples, range, m_plot.stopX());
        if (first >= end)
            continue;
        // The series index picks the slot in m_kept, so it must count hidden curves too. The
        // figures are copied into the row, which a later recomputation therefore leaves unchanged.
        out.push_back({graph, graph->nameAt(samples.keyAt(first)),
                       statisticsOf(series, samples, first, end)});
    }
    return out;
}

QString ChartStatistics::rangeText() const {
    const QCPRange range = m_plot.analysisRange();
    const QString where = m_plot.analysisBetweenCursors() ? QString::fromUtf8("光标 A–B")
                                                          : QString::fromUtf8("可见窗口");
    // Rounded inward to the whole columns inside the range: 10.4 to 99.7 reads 11…99. The times
    // below are taken at these same columns and appear only when both ends have one.
    QString text = QString::fromUtf8("统计（%1）x=%2…%3")
                       .arg(where)
                       .arg(std::ceil(range.lower), 0, 'f', 0)
                       .arg(std::floor(range.upper), 0, 'f', 0);
    const QString from = m_plot.timeTextAt(std::ceil(range.lower));
    const QString to = m_plot.timeTextAt(std::floor(range.upper));
    if (!from.isEmpty() && !to.isEmpty())
        text += QStringLiteral("  t=%1…%2").arg(from, to);
    return text;
}

QString ChartStatistics::emptyText() const {
    return tr("范围内没有样本");
}

// Does not look at isOn(), so the text can be had while the table is off. The last line ends with
// a newline as well.
QString ChartStatistics::text() const {
    QStringList lines{rangeText(), headings().join(QLatin1Char('\t'))};
    const std::vector<Row> table = rows();
    for (const Row& row : table)
        lines << cells(row, true).join(QLatin1Char('\t'));
    if (table.empty())
        lines << emptyText();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void ChartStatistics::copyToClipboard() const {
    QApplication::clipboard()->setText(text());
}

// Numbers line up on the right; with no sample in the range the table says so.
OverlayTable ChartStatistics::table() const {
    OverlayTable table;
    table.addLine(rangeText(), OverlayTable::kHeadText);
    table.addRow(headings(), OverlayTable::kHeadText);
    const std::vector<Row> figures = rows();
    for (const Row& row : figures)
        table.addRow(cells(row, false), row.graph->qColor());
    if (figures.empty())
        table.addLine(emptyText(), OverlayTable::kHeadText);
    return table;
}

void ChartStatistics::paint(QCPPainter* painter) {
    const QRect box = m_plot.overlayLayout().tableOf(m_tableSlot, m_plot.axisRect()->rect());
    if (box.isNull())
        return;
    // Uses the same font as the size given to the layout in the constructor, so the table fits its
    // box.
    table().draw(*painter, OverlayTable::fontFor(m_plot.font()), box.topLeft());
    noteDrawn(box);
}

} // namespace torvex
