#pragma once
// The content of the wave page: the chart Chart1 and under it the scroll bar
// scr_wave_b whose position is the right edge of the visible window. The
// decoders add samples here; the display refresh makes the window follow the
// newest column; the clear action empties everything.

#include <QWidget>

#include <qcustomplot.h>

#include <functional>
#include <optional>
#include <vector>

#include "link/shared_state.h"
#include "ui/wave/chart/curve_samples.h"
#include "wave/time_base.h"

class QKeyEvent;
class QScrollBar;

namespace torvex {

class ChartCursors;
class ChartStatistics;
class CursorReadout;
class WaveExport;
class WaveGraph;
class WaveMenu;
class WaveHold;
class WaveTool;
class WavePlot;

class WaveView : public QWidget {
    Q_OBJECT
public:
    // The cursor gives the window width and is shared with the decoders.
    explicit WaveView(WaveCursor& cursor, QWidget* parent = nullptr);

    // series 1 … 20, x ascending. Constant time; the chart is not repainted.
    void addSample(int series, double x, double y);

    // The follow step of a refresh tick, run while a wave switch is on.
    // While held, it only counts what arrived.
    void followStep(int nextX);

    // Held: the picture stays while samples are still stored, and the
    // history limit drops none of them until the release (a held history
    // that reaches twice the limit stores no more, and the mark says so).
    // Release shows the window that ends at the newest column, as before any zoom.
    void setHeld(bool held);
    [[nodiscard]] bool held() const;
    [[nodiscard]] WaveHold& hold() const { return *m_hold; }

    // Keeps at most `limit` newest samples per curve; 0 keeps all.
    void setHistoryLimit(int limit);
    [[nodiscard]] int historyLimit() const { return m_historyLimit; }
    // Memory the samples of all twenty curves hold.
    [[nodiscard]] std::size_t historyBytes() const;

    // The cursor read-out over the chart.
    void setReadoutOn(bool on);
    [[nodiscard]] bool readoutOn() const;
    [[nodiscard]] CursorReadout& readout() const { return *m_readout; }

    // Analysis of what the chart shows. Everything here is off until the
    // operator asks for it, and costs nothing per tick while off.
    //
    // The x axis's meaning: columns (the default), a sample period, or a
    // channel that carries the controller's clock.
    void setTimeBase(const TimeBaseSettings& settings);
    [[nodiscard]] const TimeBaseSettings& timeBaseSettings() const;
    // Column ↔ seconds; secondsAt() gives nothing while the axis is in columns.
    [[nodiscard]] const TimeBase& timeBase() const;
    // The two measuring cursors A and B.
    void setCursorsOn(bool on);
    [[nodiscard]] bool cursorsOn() const;
    [[nodiscard]] ChartCursors& cursors() const;
    // The statistics table of the shown curves over the analysis range.
    void setStatisticsOn(bool on);
    [[nodiscard]] bool statisticsOn() const;
    [[nodiscard]] ChartStatistics& statistics() const;
    // The columns to analyse: from cursor A to cursor B (in order) while the
    // cursors are on, else the shown x range.
    [[nodiscard]] QCPRange analysisRange() const;
    [[nodiscard]] bool analysisBetweenCursors() const;
    // Curves (1 … 20) now shown, in order.
    [[nodiscard]] std::vector<int> shownSeries() const;
    // The samples of curve `series` in `columns` as the picture has them (a
    // held picture's newer samples left out).
    [[nodiscard]] std::vector<WaveSample> samplesIn(int series, const QCPRange& columns) const;
    // Keys of the wave page beyond the classic ones; the window passes every
    // key press on the wave page here first. True: the key was taken.
    bool analysisKey(const QKeyEvent& event);
    // More keys: a handler returns true when it took the key.
    void addKeyHandler(std::function<bool(const QKeyEvent&)> handler);
    // The page's tools (see WaveTool), in the order they joined.
    void addTool(WaveTool* tool) { m_tools.push_back(tool); }
    [[nodiscard]] const std::vector<WaveTool*>& tools() const { return m_tools; }

    // Flight mode: the legend says what Series1 … Series12 carry.
    void setFlightNames(bool on);
    [[nodiscard]] bool flightNames() const { return m_flightNames; }
    // Empties all curves, sets next_x to 0 and the scroll bar to
    // minimum = maximum = position = window.
    void clearWave(int window);
    void clearWave() { clearWave(m_cursor.window); }
    // Start-up: the scroll bar's maximum and then its minimum become the
    // window (so the view shows 0 … window), the value axis scales itself.
    void initWindow(int window);
    void initWindow() { initWindow(m_cursor.window); }
    // The wave dialog widens the window before the samples reach it.
    void setBottomAxisMaximum(int maximum);

    // Per series (1 … 20); out-of-range numbers are ignored (getters give the default).
    void setSeriesVisible(int series, bool visible);
    [[nodiscard]] bool seriesVisible(int series) const;
    void setSeriesColor(int series, int color); // 0x00BBGGRR
    [[nodiscard]] int seriesColor(int series) const;
    void setSeriesLineWidth(int series, int width);
    [[nodiscard]] int seriesLineWidth(int series) const;
    void setSeriesDrawAllPoints(int series, bool on);
    [[nodiscard]] bool seriesDrawAllPoints(int series) const;
    void setDataLabelsVisible(int series, bool visible);
    [[nodiscard]] bool dataLabelsVisible(int series) const;
    [[nodiscard]] int sampleCount(int series) const;

    // For all twenty series at once; the getters read Series1.
    void setLineWidth(int width);
    [[nodiscard]] int lineWidth() const { return seriesLineWidth(1); }
    void setDrawAllPoints(bool on);
    [[nodiscard]] bool drawAllPoints() const { return seriesDrawAllPoints(1); }

    void setLegendVisible(bool visible);
    [[nodiscard]] bool legendVisible() const;

    [[nodiscard]] WavePlot& chart() const { return *m_chart; }
    [[nodiscard]] WaveExport& exporter() const { return *m_export; }
    [[nodiscard]] WaveMenu& menu() const { return *m_menu; }
    [[nodiscard]] QScrollBar& scrollBar() const { return *m_scroll; }

    // The window ends at the scroll position.
    void scr_wave_bChange();

signals:
    void historyLimitChanged(int limit);
    // The analysis range may have changed: a cursor moved, the cursors were
    // switched, or the shown x range changed (scrolling, following, zoom).
    void analysisRangeChanged();
    void timeBaseChanged();
    // The follow step of a refresh tick ran (new samples may be stored).
    void samplesArrived();

public:
    static constexpr int kChartWidth = 880;
    static constexpr int kChartHeight = 511;
    static constexpr int kScrollBarHeight = 11;

protected:
    // The chart takes the view's height above the scroll bar: the design
    // size, taller where a larger font makes the window taller.
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] WaveGraph* graph(int series) const;
    [[nodiscard]] std::optional<int> notStoredFrom() const;
    [[nodiscard]] static bool typingFocus();
    // After a large free the memory goes back to the system.
    void returnMemoryFreedSince(std::size_t bytesBefore) const;

    WaveCursor& m_cursor;
    WavePlot* m_chart;
    QScrollBar* m_scroll;
    WaveHold* m_hold;
    CursorReadout* m_readout;
    WaveExport* m_export;
    WaveMenu* m_menu;
    std::vector<std::function<bool(const QKeyEvent&)>> m_keyHandlers;
    std::vector<WaveTool*> m_tools;
    int m_historyLimit = 0;
    bool m_flightNames = false;
};

} // namespace torvex
