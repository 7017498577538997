#include "ui/wave/overlays/chart_statistics.h"

#include <QApplication>
#include <QClipboard>

#include "ui/wave/chart/curve_samples.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "wave/wave_csv.h"

namespace torvex {

namespace {

constexpr auto kStatisticsLayer = "statistics";
const QColor kBoxFill(20, 20, 20, 215);
const QColor kBoxBorder(150, 150, 150);
const QColor kHeadText(255, 128, 0);
constexpr int kPadding = 4;
constexpr int kColumnGap = 10;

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
    : ChartOverlay(plot, kStatisticsLayer), m_plot(plot) {}

void ChartStatistics::setOn(bool on) {
    if (!setShown(on))
        return;
    m_kept.fill(std::nullopt);
    m_computations = 0;
    m_plot.requestReplot();
}

const CurveStatistics& ChartStatistics::statisticsOf(std::size_t series, const SampleStore& samples,
                                                     int first, int end) const {
    const Kept key{samples.clears(), samples.dropped() + first, samples.dropped() + end, {}};
    std::optional<Kept>& kept = m_kept[series];
    if (!kept || kept->clears != key.clears || kept->from != key.from || kept->to != key.to) {
        kept = key;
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
        out.push_back({graph, graph->nameAt(samples.keyAt(first)),
                       statisticsOf(series, samples, first, end)});
    }
    return out;
}

QString ChartStatistics::rangeText() const {
    const QCPRange range = m_plot.analysisRange();
    const QString where = m_plot.analysisBetweenCursors() ? QString::fromUtf8("光标 A–B")
                                                          : QString::fromUtf8("可见窗口");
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

// A table in the plot's top-right corner; numbers line up on the right.
void ChartStatistics::draw(QCPPainter* painter) {
    const std::vector<Row> table = rows();
    std::vector<QStringList> lines{headings()};
    for (const Row& row : table)
        lines.push_back(cells(row, false));
    QFont font = m_plot.font();
    font.setBold(true);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QString head = rangeText();
    std::vector<int> widths(static_cast<std::size_t>(headings().size()), 0);
    for (const QStringList& line : lines) {
        for (int i = 0; i < line.size(); ++i)
            widths[static_cast<std::size_t>(i)] =
                std::max(widths[static_cast<std::size_t>(i)], metrics.horizontalAdvance(line[i]));
    }
    int width = -kColumnGap;
    for (const int w : widths)
        width += w + kColumnGap;
    width = std::max(width, metrics.horizontalAdvance(head));
    // No curve has a sample in the range (a limit dropped them, a clear): the table says so.
    const QString note = table.empty() ? emptyText() : QString();
    width = std::max(width, metrics.horizontalAdvance(note));
    const int lineHeight = metrics.height();
    const QRect area = m_plot.axisRect()->rect();
    const auto rowsDrawn = static_cast<int>(lines.size() + 1 + (note.isEmpty() ? 0 : 1));
    const QSize size(width + 2 * kPadding, lineHeight * rowsDrawn + 2 * kPadding);
    QRect box(QPoint(area.right() - kPadding - size.width(), area.top() + kPadding), size);
    // Below the cursors' table when the two would overlap.
    const QRect cursors = m_plot.cursors().tableRect();
    if (box.intersects(cursors))
        box.moveTop(cursors.bottom() + kPadding);
    painter->setPen(QPen(kBoxBorder));
    painter->setBrush(kBoxFill);
    painter->drawRect(box);

    const int left = box.left() + kPadding;
    int y = box.top() + kPadding;
    painter->setPen(kHeadText);
    painter->drawText(QRect(left, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, head);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        y += lineHeight;
        painter->setPen(row == 0 ? kHeadText : table[row - 1].graph->qColor());
        int x = left;
        for (int i = 0; i < lines[row].size(); ++i) {
            const int w = widths[static_cast<std::size_t>(i)];
            painter->drawText(QRect(x, y, w, lineHeight),
                              (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                              lines[row][i]);
            x += w + kColumnGap;
        }
    }
    if (!note.isEmpty()) {
        painter->setPen(kHeadText);
        painter->drawText(QRect(left, y + lineHeight, width, lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, note);
    }
}

} // namespace torvex
