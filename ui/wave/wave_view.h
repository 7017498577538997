#pragma once
// The content of the wave page: the chart Chart1 and under it the scroll bar
// scr_wave_b whose position is the right edge of the visible window. The
// decoders add samples here; the display refresh makes the window follow the
// newest column; the clear action empties everything.

#include <QWidget>

#include "link/shared_state.h"

class QScrollBar;

namespace torvex {

class WaveGraph;
class WavePlot;

class WaveView : public QWidget {
    Q_OBJECT
public:
    // The cursor gives the window width and is shared with the decoders.
    explicit WaveView(WaveCursor& cursor, QWidget* parent = nullptr);

    // series 1 … 20, x ascending. Constant time; the chart is not repainted.
    void addSample(int series, double x, double y);

    // The follow step of a refresh tick, run while a wave switch is on.
    void followStep(int nextX);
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
    [[nodiscard]] QScrollBar& scrollBar() const { return *m_scroll; }

    // The window ends at the scroll position.
    void scr_wave_bChange();

    static constexpr int kChartWidth = 880;
    static constexpr int kChartHeight = 511;
    static constexpr int kScrollBarHeight = 11;

private:
    [[nodiscard]] WaveGraph* graph(int series) const;

    WaveCursor& m_cursor;
    WavePlot* m_chart;
    QScrollBar* m_scroll;
};

} // namespace torvex
