#pragma once
// The content of the wave page: the chart Chart1 and under it the scroll bar
// scr_wave_b whose position is the right edge of the visible window. The
// decoders add samples here; the display refresh makes the window follow the
// newest column; the clear action empties everything.

#include <QWidget>

#include <optional>

#include "link/shared_state.h"

class QScrollBar;

namespace torvex {

class CursorReadout;
class WaveExport;
class WaveGraph;
class WaveMenu;
class WaveHold;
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

public:
    static constexpr int kChartWidth = 880;
    static constexpr int kChartHeight = 511;
    static constexpr int kScrollBarHeight = 11;

private:
    [[nodiscard]] WaveGraph* graph(int series) const;
    [[nodiscard]] std::optional<int> notStoredFrom() const;
    // After a large free the memory goes back to the system.
    void returnMemoryFreedSince(std::size_t bytesBefore) const;

    WaveCursor& m_cursor;
    WavePlot* m_chart;
    QScrollBar* m_scroll;
    WaveHold* m_hold;
    CursorReadout* m_readout;
    WaveExport* m_export;
    WaveMenu* m_menu;
    int m_historyLimit = 0;
    bool m_flightNames = false;
};

} // namespace torvex
