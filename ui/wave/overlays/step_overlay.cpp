#include "ui/wave/overlays/step_overlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/wave/chart/wave_plot.h"

namespace torvex {

namespace {

constexpr auto kStepLayer = "step";
const QColor kStepColor(255, 255, 255);
const QColor kRiseColor(120, 255, 120);
const QColor kBandColor(255, 200, 60);
const QColor kPeakColor(255, 90, 90);
const QColor kSetpointColor(170, 170, 255);
const QColor kBoxFill(20, 20, 20, 215);
const QColor kBoxBorder(150, 150, 150);
const QColor kTableText(230, 230, 230);
constexpr int kPadding = 4;
constexpr int kColumnGap = 12;

} // namespace

StepOverlay::StepOverlay(WavePlot& plot) : ChartOverlay(plot, kStepLayer), m_plot(plot) {}

void StepOverlay::setOn(bool on) {
    if (!setShown(on))
        return;
    if (!on) {
        m_marks.reset();
        m_table.clear();
    }
    m_plot.requestReplot();
}

void StepOverlay::setMarks(std::optional<StepMarks> marks, QStringList table) {
    m_marks = std::move(marks);
    m_table = std::move(table);
    repaintIfShown();
}

void StepOverlay::draw(QCPPainter* painter) {
    painter->setFont(m_plot.font());
    if (m_marks)
        drawMarks(painter, *m_marks);
    drawTable(painter);
}

void StepOverlay::drawMarks(QCPPainter* painter, const StepMarks& marks) {
    const QRect area = m_plot.axisRect()->rect();
    auto px = [&](double column) { return m_plot.xAxis->coordToPixel(column); };
    auto py = [&](double value) { return m_plot.yAxis->coordToPixel(value); };
    const QFontMetrics metrics(painter->font());

    // The step itself.
    const double stepX = px(marks.stepColumn);
    painter->setPen(QPen(kStepColor, 1, Qt::DashLine));
    painter->drawLine(QLineF(stepX, area.top(), stepX, area.bottom()));
    painter->drawText(QPointF(stepX + 3, area.top() + metrics.ascent() + kPadding),
                      QString::fromUtf8("阶跃"));

    // The setpoint's new level and the response's final value.
    const double right = area.right();
    painter->setPen(QPen(kSetpointColor, 1, Qt::DotLine));
    painter->drawLine(QLineF(stepX, py(marks.setpointAfter), right, py(marks.setpointAfter)));

    // The settling band around the final value.
    painter->setPen(QPen(kBandColor, 1, Qt::DashLine));
    for (const double edge : {marks.finalValue - marks.band, marks.finalValue + marks.band})
        painter->drawLine(QLineF(stepX, py(edge), right, py(edge)));
    if (marks.settledColumn) {
        const double x = px(*marks.settledColumn);
        painter->setPen(QPen(kBandColor, 1));
        painter->drawLine(QLineF(x, area.top(), x, area.bottom()));
        painter->drawText(QPointF(x + 3, area.bottom() - kPadding), QString::fromUtf8("调节"));
    }

    // Rise: the 10 % and 90 % points joined.
    const double change = marks.finalValue - marks.initialValue;
    if (marks.riseFromColumn && marks.riseToColumn) {
        const QPointF from(px(*marks.riseFromColumn), py(marks.initialValue + 0.1 * change));
        const QPointF to(px(*marks.riseToColumn), py(marks.initialValue + 0.9 * change));
        painter->setPen(QPen(kRiseColor, 1));
        painter->setBrush(kRiseColor);
        painter->drawEllipse(from, 3, 3);
        painter->drawEllipse(to, 3, 3);
        painter->drawLine(QLineF(from.x(), to.y(), to.x(), to.y()));
        painter->drawLine(QLineF(from.x(), from.y(), from.x(), to.y()));
        painter->drawText(QPointF(to.x() + 4, to.y() + metrics.ascent() / 2.0),
                          QString::fromUtf8("10–90 %"));
    }

    // The peak.
    const QPointF peak(px(marks.peakColumn), py(marks.peakValue));
    painter->setPen(QPen(kPeakColor, 1.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(peak, 5, 5);
    painter->drawText(QPointF(peak.x() + 7, peak.y() - 4), QString::fromUtf8("峰值"));
}

// Bottom right, so it leaves the cursors' table (top left) alone.
void StepOverlay::drawTable(QCPPainter* painter) {
    if (m_table.isEmpty())
        return;
    const QFontMetrics metrics(painter->font());
    std::vector<QStringList> cells;
    std::vector<int> widths;
    for (const QString& line : m_table) {
        cells.push_back(line.split(QLatin1Char('\t')));
        const QStringList& row = cells.back();
        if (widths.size() < static_cast<std::size_t>(row.size()))
            widths.resize(static_cast<std::size_t>(row.size()), 0);
        for (int i = 0; i < row.size(); ++i)
            widths[static_cast<std::size_t>(i)] =
                std::max(widths[static_cast<std::size_t>(i)], metrics.horizontalAdvance(row[i]));
    }
    int width = 0;
    for (const int w : widths)
        width += w + kColumnGap;
    width += 2 * kPadding - kColumnGap;
    const int lineHeight = metrics.height();
    const int height = lineHeight * static_cast<int>(cells.size()) + 2 * kPadding;
    const QRect area = m_plot.axisRect()->rect();
    const QRect box(area.right() - kPadding - width, area.bottom() - kPadding - height - lineHeight,
                    width, height);
    painter->setPen(QPen(kBoxBorder));
    painter->setBrush(kBoxFill);
    painter->drawRect(box);
    for (std::size_t row = 0; row < cells.size(); ++row) {
        painter->setPen(row == 0 && m_marks ? m_marks->responseColor : kTableText);
        int x = box.left() + kPadding;
        const int y = box.top() + kPadding + lineHeight * static_cast<int>(row);
        for (int i = 0; i < cells[row].size(); ++i) {
            const int w = widths[static_cast<std::size_t>(i)];
            painter->drawText(QRect(x, y, w, lineHeight),
                              (i > 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                              cells[row][i]);
            x += w + kColumnGap;
        }
    }
}

} // namespace torvex
