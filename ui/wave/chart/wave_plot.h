#pragma once
// Chart1: the dark wave chart with twenty curves, a bottom axis set by the
// visible window, a value axis that scales itself to the stored samples, and
// a legend of check boxes under the plot.

#include <qcustomplot.h>

#include <array>
#include <limits>
#include <memory>

#include "config/series_colors.h"
#include "ui/wave/overlays/overlay_layout.h"
#include "wave/sample_store.h"
#include "wave/time_base.h"

namespace torvex {

class BackgroundPaintBuffer;
class ChartCursors;
class ChartGestures;
class ChartStatistics;
class ColumnTicker;
class SeriesLegendItem;
class WaveGraph;

class WavePlot : public QCustomPlot {
    Q_OBJECT
public:
    explicit WavePlot(QWidget* parent = nullptr);
    ~WavePlot() override;

    // number 1 … 20; nullptr outside.
    [[nodiscard]] WaveGraph* series(int number) const;
    [[nodiscard]] const std::array<WaveGraph*, kSeriesCount>& allSeries() const { return m_series; }
    // The x range of the window the scroll bar set (a zoom or pan aside).
    [[nodiscard]] QCPRange window() const { return m_window; }

    // The bottom axis shows [lower, upper]; this also ends a zoom or pan of it.
    void showWindow(double lower, double upper);
    void setWindowMaximum(double upper);

    // Automatic: the value axis covers every sample of the shown curves (of
    // all curves when none is shown) with kValueRoomPixels to spare; with
    // fitVisible only the samples inside the shown x range count.
    void setLeftAxisAutomatic(bool on);
    void setFitVisible(bool on);
    [[nodiscard]] bool fitVisible() const { return m_fitVisible; }
    // Samples at or beyond x are neither drawn nor counted by the value axis
    // (a held picture); infinity draws everything.
    void setStopX(double x);
    [[nodiscard]] double stopX() const { return m_stopX; }
    [[nodiscard]] bool leftAxisAutomatic() const { return m_leftAutomatic; }
    // Back to the window and the automatic value axis, as before any zoom.
    void restoreAxes();
    // The automatic value axis again, no longer stretched by the outliers
    // every curve holds now (one corrupted value would flatten the rest).
    void resetValueRange();

    // The legend names Series1 … Series12 after the flight values they carry
    // ("Series1 ACC_X"), or every curve plainly "SeriesN", from column
    // `from` on (samples before keep their names).
    void setFlightNames(bool on, int from);

    void setSeriesShown(WaveGraph& graph, bool shown);
    void setLegendShown(bool shown);
    [[nodiscard]] bool legendShown() const;

    // What the x axis means (columns, a sample period, or a clock channel);
    // the axis, the read-out and the cursors follow it.
    void setTimeBase(const TimeBaseSettings& settings);
    [[nodiscard]] const TimeBase& timeBase() const { return m_timeBase; }
    // The time at a column in the unit of the shown span, to the resolution
    // of one column ("0.246 s"); empty while the axis is in columns.
    [[nodiscard]] QString timeTextAt(double column) const;
    // After the samples were cleared.
    void resetTimeBase() { m_timeBase.reset(); }

    [[nodiscard]] ChartCursors& cursors() const { return *m_cursors; }
    [[nodiscard]] ChartStatistics& statistics() const { return *m_statistics; }
    // Where the tools' tables and marks go on the plot.
    [[nodiscard]] OverlayLayout& overlayLayout() const { return *m_overlayLayout; }
    // The columns to analyse: from cursor A to cursor B (in order) while the
    // cursors are on, else the shown x range.
    [[nodiscard]] QCPRange analysisRange() const;
    [[nodiscard]] bool analysisBetweenCursors() const;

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

    // On (the default): the bottom paint buffer holds the background, and a
    // repaint copies it instead of filling the background and blending the
    // buffer over it. Off: the chart library's own buffers and repaint (the
    // picture must be exactly the same).
    void setBackgroundBuffered(bool on);

signals:
    // A right click without a drag, at `pos` in widget pixels.
    void contextMenuRequested(const QPoint& pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void keepBackgroundBuffer();
    [[nodiscard]] BackgroundPaintBuffer* backgroundBuffer() const;
    void setUpLook();
    void setUpLegend();
    void fitLegendColumns();
    void prepareReplot();
    void applyAutomaticValueRange();
    [[nodiscard]] ValueRange shownValues(const WaveGraph& graph) const;

    std::array<WaveGraph*, kSeriesCount> m_series{};
    std::unique_ptr<ChartGestures> m_gestures;
    TimeBase m_timeBase;
    QSharedPointer<ColumnTicker> m_ticker;
    OverlayLayout* m_overlayLayout;
    ChartCursors* m_cursors = nullptr;
    ChartStatistics* m_statistics = nullptr;
    QCPRange m_window{0, 1};
    bool m_leftAutomatic = true;
    bool m_fitVisible = false;
    double m_stopX = std::numeric_limits<double>::infinity();
    bool m_replotWaiting = false;
    bool m_backgroundBuffered = true;
    // What the plot's height depends on, as the chart was last laid out for.
    struct LayoutShape {
        QSize size;
        bool legendShown = false;
        int legendRows = 0;
        QFont legendFont;
        QFont tickLabelFont;
        bool operator==(const LayoutShape&) const = default;
    };
    LayoutShape m_laidOutShape;
};

} // namespace torvex
