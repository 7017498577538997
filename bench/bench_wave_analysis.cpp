// The chart's analysis tools at full line rate: a refresh tick with the
// cursors and the statistics off and on, and with the spectrum window and
// the step response on as well, interleaved in one run so a busy machine
// slows each alike, for the default window of 1500 columns and for the
// widest of 100 000; and the statistics, one spectrum refresh and one step
// measurement of a window by themselves. Offscreen platform.
#include "ui/wave/chart_cursors.h"
#include "ui/wave/chart_statistics.h"
#include "ui/wave/signal_analysis.h"
#include "ui/wave/spectrum_window.h"
#include "ui/wave/step_measure.h"
#include "ui/wave/wave_plot.h"
#include "ui/wave/wave_view.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <vector>

using namespace torvex;

namespace {

constexpr int kFlightCurves = 12;
// 500000 baud carries 50 000 bytes a second: 1562 flight frames of 32 bytes,
// 62 or 63 columns in each 40 ms tick.
constexpr int kColumnsPerTick = 63;

double flightValue(int series, std::int64_t x) {
    const auto wave = static_cast<float>(std::sin(0.01 * static_cast<double>(x) + series));
    return series <= 9 ? std::round(wave * 4000.0f) : wave * 90.0f; // sensors, then angles
}

struct FlightScene {
    WaveCursor cursor;
    WaveView view{cursor};
    SignalAnalysis signalAnalysis{view};

    FlightScene(std::int64_t stored, int window, bool analysis, bool spectrumAndStep = false) {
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
        if (analysis) {
            TimeBaseSettings time;
            time.kind = TimeBaseKind::Period;
            time.periodMs = 0.64;
            view.setTimeBase(time);
            view.setCursorsOn(true);
            view.setStatisticsOn(true);
        }
        if (spectrumAndStep) {
            signalAnalysis.setSpectrumShown(true);
            signalAnalysis.step().setCurves(10, 11);
            signalAnalysis.step().setOn(true);
        }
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
        QApplication::processEvents(); // the queued replot
    }
};

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

template <class F> double millisecondsOf(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Two scenes a million columns deep, following new samples: one plain, one
// with a time axis, the cursors and the statistics of twelve curves on (the
// statistics over the whole visible window, as when the cursors are off, and
// between the cursors, which follow nothing). One tick of each in turn.
void tickOffOn(benchmark::State& state, int window) {
    FlightScene off(1'000'000, window, false);
    FlightScene on(1'000'000, window, true);
    FlightScene all(1'000'000, window, true, true);
    std::vector<double> offTimes;
    std::vector<double> onTimes;
    std::vector<double> allTimes;
    for (auto _ : state) {
        offTimes.push_back(millisecondsOf([&] { off.tick(); }));
        onTimes.push_back(millisecondsOf([&] { on.tick(); }));
        allTimes.push_back(millisecondsOf([&] { all.tick(); }));
    }
    const double offMedian = median(offTimes);
    state.counters["off_ms"] = offMedian;
    state.counters["on_ms"] = median(onTimes);
    state.counters["on_ratio"] = median(onTimes) / offMedian;
    // The spectrum and the step response refresh on their own timer a few
    // times a second, not every tick: the mean carries their share.
    state.counters["all_ms"] = median(allTimes);
    state.counters["all_mean_ms"] = std::accumulate(allTimes.begin(), allTimes.end(), 0.0) /
                                    static_cast<double>(allTimes.size());
    state.counters["off_mean_ms"] = std::accumulate(offTimes.begin(), offTimes.end(), 0.0) /
                                    static_cast<double>(offTimes.size());
    state.counters["stat_rows"] = static_cast<double>(on.view.statistics().rows().size());
}

void BM_TickAnalysisOffOn(benchmark::State& state) {
    tickOffOn(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_TickAnalysisOffOn)
    ->Arg(1500)
    ->Arg(100'000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// The statistics of twelve curves over one visible window, by themselves.
void BM_StatisticsOfWindow(benchmark::State& state) {
    FlightScene scene(1'000'000, static_cast<int>(state.range(0)), false);
    scene.view.setStatisticsOn(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.view.statistics().rows());
    state.counters["samples"] = static_cast<double>(kFlightCurves * state.range(0));
}
BENCHMARK(BM_StatisticsOfWindow)->Arg(1500)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// One refresh of the spectrum window (a time axis of 0.64 ms a column, the
// Hann window, a gyro curve) over one visible window, with its repaint.
void BM_SpectrumRefreshOfWindow(benchmark::State& state) {
    FlightScene scene(1'000'000, static_cast<int>(state.range(0)), true);
    scene.view.setCursorsOn(false);
    scene.view.setStatisticsOn(false);
    SpectrumChoice choice;
    choice.series = 4;
    scene.signalAnalysis.spectrumWindow().setChoice(choice);
    scene.signalAnalysis.setSpectrumShown(true);
    SpectrumWindow& window = scene.signalAnalysis.spectrumWindow();
    for (auto _ : state) {
        window.refresh();
        QApplication::processEvents(); // the queued repaint
    }
    state.counters["samples"] = static_cast<double>(window.spectrum().sampleCount);
}
BENCHMARK(BM_SpectrumRefreshOfWindow)->Arg(1500)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One step measurement of two curves over one visible window, with its repaint.
void BM_StepMeasureOfWindow(benchmark::State& state) {
    FlightScene scene(1'000'000, static_cast<int>(state.range(0)), true);
    scene.view.setCursorsOn(false);
    scene.view.setStatisticsOn(false);
    scene.signalAnalysis.step().setCurves(10, 11);
    scene.signalAnalysis.step().setOn(true);
    for (auto _ : state) {
        scene.signalAnalysis.step().refresh();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StepMeasureOfWindow)->Arg(1500)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
