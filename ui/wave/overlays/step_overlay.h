#pragma once
// The step response drawn on the wave chart: the step, the 10 % and 90 %
// points and the rise between them, the peak with its overshoot, the ±5 %
// band around the final value with the settling point, the setpoint's new
// level, and a small table of the figures in the plot's bottom-right corner.
// Like the cursors it draws on a layer of its own, buffered only while on.

#include <QStringList>

#include <optional>
#include <vector>

#include "ui/wave/overlays/chart_overlay.h"
#include "ui/wave/overlays/overlay_table.h"

namespace torvex {

class WavePlot;

// The measurement placed on the chart: x in columns, values in the curve's units.
struct StepMarks {
    double stepColumn = 0;
    std::optional<double> riseFromColumn, riseToColumn, settledColumn;
    double peakColumn = 0;
    double peakValue = 0;
    double initialValue = 0;
    double finalValue = 0;
    double setpointAfter = 0;
    double band = 0; // half the band's width, in the curve's units
    QColor responseColor;
    QStringList table; // the figures as text lines, tab-separated
};

class StepOverlay : public ChartOverlay {
    Q_OBJECT
public:
    explicit StepOverlay(WavePlot& plot);

    void setOn(bool on);
    // Marks to draw; without marks only the table's lines are shown (why
    // nothing could be measured).
    void setMarks(std::optional<StepMarks> marks, QStringList table);
    [[nodiscard]] const std::optional<StepMarks>& marks() const { return m_marks; }
    [[nodiscard]] const QStringList& tableLines() const { return m_table; }

protected:
    void paint(QCPPainter* painter) override;

private:
    struct Label {
        QRect box; // where it would go without the others
        QString text;
        QColor color;
    };
    [[nodiscard]] std::vector<Label> labels(const StepMarks& marks) const;
    [[nodiscard]] std::vector<QRect> labelBoxes(const QRect& area,
                                                const std::vector<QRect>& taken) const;
    void drawMarks(QCPPainter* painter, const StepMarks& marks);
    [[nodiscard]] OverlayTable table() const;

    WavePlot& m_plot;
    std::optional<StepMarks> m_marks;
    QStringList m_table;
    int m_tableSlot = 0;
    int m_labelSlot = 0;
};

} // namespace torvex
