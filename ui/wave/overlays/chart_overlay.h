#pragma once
// What the wave chart's overlays (cursors, statistics, read-out, step
// response) share: each draws over the plot area, clipped to it and without
// antialiasing, on a chart layer of its own. While shown that layer has a
// buffer of its own, so repainting the overlay never repaints the curves;
// while hidden it is a logical layer that shares the chart's buffer, so an
// unused overlay adds no buffer to clear and lay over the window at every
// replot.

#include <qcustomplot.h>

#include <vector>

namespace torvex {

class ChartOverlay : public QCPLayerable {
    Q_OBJECT
public:
    [[nodiscard]] bool isOn() const { return m_on; }
    // The boxes and marks the last drawing put on the plot (none while off),
    // so a test can see that nothing landed on anything else.
    [[nodiscard]] const std::vector<QRect>& drawnBoxes() const { return m_drawn; }

protected:
    // Finds or makes the layer `layerName` above the chart's others; the
    // overlay starts hidden.
    ChartOverlay(QCustomPlot& plot, const char* layerName);

    // Shows or hides the overlay with its layer's buffer; false when it
    // already was so, and nothing changed.
    [[nodiscard]] bool setShown(bool on);
    // Repaints the overlay's layer alone, while shown.
    void repaintIfShown();

    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    [[nodiscard]] QRect clipRect() const override;

    // What the overlay draws; `noteDrawn` tells of each box or mark.
    virtual void paint(QCPPainter* painter) = 0;
    void noteDrawn(const QRect& box) { m_drawn.push_back(box); }

private:
    void draw(QCPPainter* painter) final;

    bool m_on = false;
    std::vector<QRect> m_drawn;
};

} // namespace torvex
