// The chart's analysis tools at full line rate: a refresh tick with the
// cursors and the statistics off and on, and with the spectrum window and
// the step response on as well, interleaved in one run so a busy machine
// slows each alike, for the default window of 1500 columns and for the
// widest of 100 000; and the statistics (worked out and kept), one spectrum
// refresh and one step measurement of a window by themselves. Offscreen platform.
#include "bench/flight_scene.h"
#include "ui/wave/analysis/signal_analysis.h"
#include "ui/wave/analysis/spectrum_window.h"
#include "ui/wave/analysis/step_measure.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/overlays/chart_statistics.h"
#include "ui/wave/page/wave_view.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <vector>

using namespace torvex;
using namespace torvex::bench;

namespace {

// The flight scene with the analysis tools: a time axis of 0.64 ms a column
// with the cursors and the statistics on, and maybe the spectrum window and
// the step response as well.
struct AnalysisScene : FlightScene {
    SignalAnalysis signalAnalysis{view};

    AnalysisScene(std::int64_t stored, int window, bool analysis, bool spectrumAndStep = false)
        : FlightScene(stored, window) {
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
};

// Scenes a million columns deep, following new samples: one plain; one with
// a time axis, the cursors and the statistics of twelve curves on (the
// statistics between the cursors, which follow nothing, so new samples beyond
// B change none of them); one with the statistics alone, over the visible
// window that moves with every tick; and one with the spectrum window and the
// step response on as well. One tick of each in turn.
void tickOffOn(benchmark::State& state, int window) {
    AnalysisScene off(1'000'000, window, false);
    AnalysisScene on(1'000'000, window, true);
    AnalysisScene visible(1'000'000, window, false);
    visible.view.setStatisticsOn(true);
    AnalysisScene all(1'000'000, window, true, true);
    std::vector<double> offTimes;
    std::vector<double> onTimes;
    std::vector<double> visibleTimes;
    std::vector<double> allTimes;
    for (auto _ : state) {
        offTimes.push_back(millisecondsOf([&] { off.tick(); }));
        onTimes.push_back(millisecondsOf([&] { on.tick(); }));
        visibleTimes.push_back(millisecondsOf([&] { visible.tick(); }));
        allTimes.push_back(millisecondsOf([&] { all.tick(); }));
    }
    const double offMedian = median(offTimes);
    state.counters["off_ms"] = offMedian;
    state.counters["on_ms"] = median(onTimes);
    state.counters["on_ratio"] = median(onTimes) / offMedian;
    state.counters["stat_window_ms"] = median(visibleTimes);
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

// The statistics of twelve curves over one visible window, by themselves:
// worked out anew (switched off and on again), and read again while kept.
void BM_StatisticsOfWindow(benchmark::State& state) {
    AnalysisScene scene(1'000'000, static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        scene.view.setStatisticsOn(false);
        scene.view.setStatisticsOn(true);
        benchmark::DoNotOptimize(scene.view.statistics().rows());
    }
    state.counters["samples"] = static_cast<double>(kFlightCurves * state.range(0));
}
BENCHMARK(BM_StatisticsOfWindow)->Arg(1500)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void BM_StatisticsKept(benchmark::State& state) {
    AnalysisScene scene(1'000'000, static_cast<int>(state.range(0)), false);
    scene.view.setStatisticsOn(true);
    benchmark::DoNotOptimize(scene.view.statistics().rows());
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.view.statistics().rows());
}
BENCHMARK(BM_StatisticsKept)->Arg(1500)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// One refresh of the spectrum window (a time axis of 0.64 ms a column, the
// Hann window, a gyro curve) over one visible window, with its repaint.
void BM_SpectrumRefreshOfWindow(benchmark::State& state) {
    AnalysisScene scene(1'000'000, static_cast<int>(state.range(0)), true);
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
    AnalysisScene scene(1'000'000, static_cast<int>(state.range(0)), true);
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
