/*
 * Registers two requests with the plot's overlay layout, one for the table of figures and one for
 * the labels of the marks, and later paints both where the layout placed them. setOn and setMarks
 * change the stored marks and table lines and notify the layout; paint then asks it for the
 * resulting places. Labels and table are rebuilt from the stored values both for measuring and for
 * drawing, so the two passes must give the same result.
 */
#include "ui/wave/overlays/step_overlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/overlay_layout.h"

namespace torvex {

namespace {

constexpr auto kStepLayer = "step";
const QColor kStepColor(255, 255, 255);
const QColor kRiseColor(120, 255, 120);
const QColor kBandColor(255, 200, 60);
const QColor kPeakColor(255, 90, 90);
const QColor kSetpointColor(170, 170, 255);
const QColor kTableText(230, 230, 230);
constexpr int kPadding = OverlayTable::kPadding;

} // namespace

StepOverlay::StepOverlay(WavePlot& plot) : ChartOverlay(plot, kStepLayer), m_plot(plot) {
    OverlayLayout& layout = plot.overlayLayout();
    // The layout gets no table request while the overlay is off or has no lines. table() builds
    // the same table here as in paint, with the same font, so the box fits what is drawn.
    m_tableSlot = layout.addTable(
        OverlayLayout::kStep, [this]() -> std::optional<OverlayLayout::TableRequest> {
            if (!isOn() || m_table.isEmpty())
                return std::nullopt;
            return {{OverlayCorner::BottomRight, table().size(m_plot.font())}};
        });
    m_labelSlot = layout.addMarks(OverlayLayout::kStep,
                                  [this](const QRect& area, const std::vector<QRect>& taken) {
                                      return labelBoxes(area, taken);
                                  });
}

void StepOverlay::setOn(bool on) {
    if (!setShown(on))
        return;
    // Switching off drops the figures, so switching on again shows nothing until setMarks is
    // called.
    if (!on) {
        m_marks.reset();
        m_table.clear();
    }
    m_plot.overlayLayout().changed();
    m_plot.requestReplot();
}

void StepOverlay::setMarks(std::optional<StepMarks> marks, QStringList table) {
    m_marks = std::move(marks);
    m_table = std::move(table);
    // The table's size and the labels' places both follow from the values just stored, so the
    // layout must be told.
    m_plot.overlayLayout().changed();
}

void StepOverlay::paint(QCPPainter* painter) {
    painter->setFont(m_plot.font());
    if (m_marks)
        drawMarks(painter, *m_marks);
    const QRect box = m_plot.overlayLayout().tableOf(m_tableSlot, m_plot.axisRect()->rect());
    if (box.isNull())
        return;
    table().draw(*painter, m_plot.font(), box.topLeft());
    noteDrawn(box);
}

// Gives the labels in a fixed order: step, settling point if known, rise if both its ends are
// known, peak. labelBoxes and drawMarks pair them by index.
std::vector<StepOverlay::Label> StepOverlay::labels(const StepMarks& marks) const {
    auto px = [&](double column) { return m_plot.xAxis->coordToPixel(column); };
    auto py = [&](double value) { return m_plot.yAxis->coordToPixel(value); };
    const QRect area = m_plot.axisRect()->rect();
    const QFontMetrics metrics(m_plot.font());
    const auto at = [&](const QPointF& topLeft, const QString& text, const QColor& color) {
        const QSize size(metrics.horizontalAdvance(text), metrics.height());
        return Label{QRect(topLeft.toPoint(), size), text, color};
    };
    std::vector<Label> out;
    const double stepX = px(marks.stepColumn);
    out.push_back(
        at({stepX + 3, double(area.top() + kPadding)}, tr("阶跃"), kStepColor));
    // The box is to end kPadding above the area's bottom, and QRect's bottom is top + height - 1,
    // hence the + 1. With a bottom of 400 and a height of 16, the top is 385 - kPadding.
    if (marks.settledColumn)
        out.push_back(at(
            {px(*marks.settledColumn) + 3, double(area.bottom() - kPadding - metrics.height() + 1)},
            tr("调节"), kBandColor));
    const double change = marks.finalValue - marks.initialValue;
    if (marks.riseFromColumn && marks.riseToColumn) {
        const QPointF to(px(*marks.riseToColumn), py(marks.initialValue + 0.9 * change));
        out.push_back(at({to.x() + 4, to.y() - metrics.height() / 2.0},
                         tr("10–90 %"), kRiseColor));
    }
    const QPointF peak(px(marks.peakColumn), py(marks.peakValue));
    out.push_back(
        at({peak.x() + 7, peak.y() - 4 - metrics.ascent()}, tr("峰值"), kPeakColor));
    return out;
}

std::vector<QRect> StepOverlay::labelBoxes(const QRect& area,
                                           const std::vector<QRect>& taken) const {
    // Holds one entry per label, an empty one for a label off the plot, because drawMarks matches
    // by index.
    std::vector<QRect> boxes;
    if (!isOn() || !m_marks)
        return boxes;
    // Grows with each box placed below, so a later label is placed against the earlier ones as
    // well as the tables.
    std::vector<QRect> avoid = taken;
    for (const Label& label : labels(*m_marks)) {
        // A label whose line or point is off the plot is not drawn.
        if (!area.intersects(label.box))
            boxes.push_back(QRect());
        else
            boxes.push_back(clearPlace(label.box, avoid, area));
        avoid.push_back(boxes.back());
    }
    return boxes;
}

void StepOverlay::drawMarks(QCPPainter* painter, const StepMarks& marks) {
    const QRect area = m_plot.axisRect()->rect();
    auto px = [&](double column) { return m_plot.xAxis->coordToPixel(column); };
    auto py = [&](double value) { return m_plot.yAxis->coordToPixel(value); };

    // The step itself.
    const double stepX = px(marks.stepColumn);
    painter->setPen(QPen(kStepColor, 1, Qt::DashLine));
    painter->drawLine(QLineF(stepX, area.top(), stepX, area.bottom()));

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
    }

    // Rise: the 10 % and 90 % points joined.
    const double change = marks.finalValue - marks.initialValue;
    if (marks.riseFromColumn && marks.riseToColumn) {
        // change is signed, so a falling response needs no case of its own: from 20 to 10 it is
        // -10, and the levels are 19 and 11.
        const QPointF from(px(*marks.riseFromColumn), py(marks.initialValue + 0.1 * change));
        const QPointF to(px(*marks.riseToColumn), py(marks.initialValue + 0.9 * change));
        painter->setPen(QPen(kRiseColor, 1));
        painter->setBrush(kRiseColor);
        painter->drawEllipse(from, 3, 3);
        painter->drawEllipse(to, 3, 3);
        // The two lines form a right angle: the horizontal one, at the 90 % level, spans the rise
        // time, the vertical one the rise in value.
        painter->drawLine(QLineF(from.x(), to.y(), to.x(), to.y()));
        painter->drawLine(QLineF(from.x(), from.y(), from.x(), to.y()));
    }

    // The peak.
    const QPointF peak(px(marks.peakColumn), py(marks.peakValue));
    painter->setPen(QPen(kPeakColor, 1.5));
    // Clears the brush the rise points left set; otherwise the peak's circle would be filled.
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(peak, 5, 5);

    // The labels, where the layout put them clear of the tables and of each other.
    const std::vector<QRect> boxes = m_plot.overlayLayout().marksOf(m_labelSlot, area);
    const std::vector<Label> wanted = labels(marks);
    for (std::size_t i = 0; i < wanted.size() && i < boxes.size(); ++i) {
        if (boxes[i].isNull())
            continue;
        painter->setPen(wanted[i].color);
        painter->drawText(boxes[i], Qt::AlignLeft | Qt::AlignVCenter, wanted[i].text);
        noteDrawn(boxes[i]);
    }
}

OverlayTable StepOverlay::table() const {
    // The first line takes the response curve's colour when there are marks; without them there is
    // no such colour and it stays plain.
    OverlayTable table;
    for (int row = 0; row < m_table.size(); ++row)
        table.addRow(m_table[row].split(QLatin1Char('\t')),
                     row == 0 && m_marks ? m_marks->responseColor : kTableText);
    return table;
}

} // namespace torvex
