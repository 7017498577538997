#pragma once
// Chart1: the dark wave chart with twenty curves, a bottom axis set by the
// visible window, a value axis that scales itself to the stored samples, and
// a legend of check boxes under the plot.

#include <qcustomplot.h>

#include <array>
#include <memory>

#include "ui/wave/series_colors.h"

namespace torvex {

class ChartGestures;
class SeriesLegendItem;
class WaveGraph;

class WavePlot : public QCustomPlot {
    Q_OBJECT
public:
    explicit WavePlot(QWidget* parent = nullptr);
    ~WavePlot() override;

    // number 1 … 20; nullptr outside.
    [[nodiscard]] WaveGraph* series(int number) const;

    // The bottom axis shows [lower, upper]; this also ends a zoom or pan of it.
    void showWindow(double lower, double upper);
    void setWindowMaximum(double upper);

    // Automatic: the value axis covers every sample of the shown curves (of
    // all curves when none is shown) with kValueRoomPixels to spare.
    void setLeftAxisAutomatic(bool on);
    [[nodiscard]] bool leftAxisAutomatic() const { return m_leftAutomatic; }
    // Back to the window and the automatic value axis, as before any zoom.
    void restoreAxes();

    void setSeriesShown(WaveGraph& graph, bool shown);
    void setLegendShown(bool shown);
    [[nodiscard]] bool legendShown() const;

    // A replot at the next turn of the event loop; several requests make one.
    // While the chart is hidden it waits until the chart is shown again.
    void requestReplot();

    // Hit tests in widget pixels.
    [[nodiscard]] WaveGraph* seriesAt(const QPointF& pos) const;
    [[nodiscard]] SeriesLegendItem* legendEntryAt(const QPointF& pos) const;

    // A press on a curve: with Ctrl it toggles the curve's data labels.
    void Chart1ClickSeries(WaveGraph& graph, Qt::KeyboardModifiers modifiers);
    // A double-click anywhere: toggles the legend.
    void Chart1DblClick();

    static constexpr int kValueRoomPixels = 10;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setUpLook();
    void setUpLegend();
    void prepareReplot();
    void applyAutomaticValueRange();

    std::array<WaveGraph*, kSeriesCount> m_series{};
    std::unique_ptr<ChartGestures> m_gestures;
    QCPRange m_window{0, 1};
    bool m_leftAutomatic = true;
    bool m_replotWaiting = false;
};

} // namespace torvex
