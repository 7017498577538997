#pragma once
// The cursor read-out: while on, a vertical line follows the mouse over the
// plot, and a box beside it shows the column under the line and, for every
// shown curve, the value of its sample at that column (or the nearest one)
// in full precision and in the curve's colour. While on it draws on a
// buffered layer of its own, so a mouse move repaints only that layer, never
// the curves; while off it neither tracks the mouse nor draws.

#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

#include "ui/wave/overlays/chart_overlay.h"
#include "ui/wave/overlays/overlay_table.h"

namespace torvex {

class WaveGraph;
class WavePlot;

class CursorReadout : public ChartOverlay {
    Q_OBJECT
public:
    explicit CursorReadout(WavePlot& plot);

    void setOn(bool on);
    // While the chart's menu is open the read-out stays where it was, so an
    // image exported from the menu shows it; thawing follows the mouse again.
    void freeze();
    void thaw();

    struct Line {
        const WaveGraph* graph;
        int column; // of the sample shown
        double value;
        QString text; // "Series1: 12.5", with "@column" when not the cursor's column
    };
    // What the box shows for the mouse at column `column`: one line per shown curve that holds
    // samples.
    [[nodiscard]] std::vector<Line> linesAt(int column) const;
    // The column under the line; nothing while the mouse is off the plot or the read-out is off.
    [[nodiscard]] std::optional<int> column() const;
    // The box's first line: "x = 120", with the time when a time base is chosen.
    [[nodiscard]] QString headText(int column) const;

protected:
    void paint(QCPPainter* painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveTo(std::optional<QPoint> pos);
    [[nodiscard]] OverlayTable table(int column) const;
    [[nodiscard]] std::vector<QRect> boxFor(const QRect& area,
                                            const std::vector<QRect>& taken) const;
    void followCursor();

    WavePlot& m_plot;
    bool m_frozen = false;
    std::optional<QPoint> m_mouse;
    int m_boxSlot = 0;
};

} // namespace torvex
