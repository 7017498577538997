#pragma once
// A wave view fed twelve flight curves at full line rate, shared by the wave
// benchmarks: the stored history, one refresh tick, and the median of timed runs.

#include "ui/wave/page/wave_view.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace torvex::bench {

inline constexpr int kFlightCurves = 12;
// 500000 baud carries 50 000 bytes a second: 1562 flight frames of 32 bytes,
// 62 or 63 columns in each 40 ms tick.
inline constexpr int kColumnsPerTick = 63;

inline double flightValue(int series, std::int64_t x) {
    const auto wave = static_cast<float>(std::sin(0.01 * static_cast<double>(x) + series));
    return series <= 9 ? std::round(wave * 4000.0f) : wave * 90.0f; // sensors, then angles
}

struct FlightScene {
    WaveCursor cursor;
    WaveView view{cursor};

    // `stored` columns of every curve, the view following them in a window of `window` columns.
    explicit FlightScene(std::int64_t stored, int window = WaveCursor{}.window) {
        cursor.window = window;
        view.resize(WaveView::kChartWidth, WaveView::kChartHeight + WaveView::kScrollBarHeight);
        view.show();
        view.initWindow();
        view.setFlightNames(true);
        for (int n = 1; n <= kFlightCurves; ++n)
            view.setSeriesVisible(n, true);
        addColumns(stored);
        view.followStep(cursor.next_x);
        QApplication::processEvents();
    }

    void addColumns(std::int64_t count) {
        for (std::int64_t i = 0; i < count; ++i, ++cursor.next_x)
            for (int n = 1; n <= kFlightCurves; ++n)
                view.addSample(n, cursor.next_x, flightValue(n, cursor.next_x));
    }

    // One refresh tick: the frames of 40 ms, the follow step and the repaint it asks for.
    void tick() {
        addColumns(kColumnsPerTick);
        view.followStep(cursor.next_x);
        QApplication::processEvents(); // the queued replot, if any
    }
};

inline double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

template <class F> double millisecondsOf(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace torvex::bench
