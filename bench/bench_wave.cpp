// The waveform under a long history: one replot of twelve shown curves as the
// stored samples grow from ten thousand to ten million per curve, a wide
// window with and without DrawAllPoints, the cost of adding a sample, and
// the memory a stored sample takes. Offscreen platform.
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_view.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace torvex;

namespace {

constexpr int kShownSeries = 12;

// A saw tooth per curve with a little noise: cheap, so the figures are the view's.
double sampleValue(int series, std::int64_t x) {
    return static_cast<double>((x * series) % 2000 - 1000 + (x * 7919) % 13);
}

// One shown wave page holding `stored` samples in each of twelve curves, the
// window at the newest column. Kept between runs: filling ten million
// samples a curve takes seconds.
struct Scene {
    WaveCursor cursor;
    WaveView view{cursor};

    Scene(std::int64_t stored, int window) {
        cursor.window = window;
        view.resize(WaveView::kChartWidth, WaveView::kChartHeight + WaveView::kScrollBarHeight);
        view.show();
        view.initWindow();
        for (int n = 1; n <= kShownSeries; ++n)
            view.setSeriesVisible(n, true);
        for (std::int64_t x = 0; x < stored; ++x) {
            for (int n = 1; n <= kShownSeries; ++n)
                view.addSample(n, static_cast<double>(x), sampleValue(n, x));
        }
        cursor.next_x = static_cast<int>(stored);
        view.followStep(cursor.next_x);
        QApplication::processEvents();
    }
};

std::unique_ptr<Scene> g_scene;
std::int64_t g_sceneStored = -1;
int g_sceneWindow = -1;

Scene& scene(std::int64_t stored, int window) {
    if (!g_scene || g_sceneStored != stored || g_sceneWindow != window) {
        g_scene.reset(); // the old history goes first: two at once would not fit as well
        g_scene = std::make_unique<Scene>(stored, window);
        g_sceneStored = stored;
        g_sceneWindow = window;
    }
    return *g_scene;
}

// args: stored samples per curve, window, DrawAllPoints
void BM_Replot(benchmark::State& state) {
    Scene& s = scene(state.range(0), static_cast<int>(state.range(1)));
    s.view.setDrawAllPoints(state.range(2) != 0);
    WavePlot& chart = s.view.chart();
    for (auto _ : state)
        chart.replot(QCustomPlot::rpImmediateRefresh);
    state.counters["stored_per_curve"] = static_cast<double>(state.range(0));
}
// The two 1500-sample cases side by side, replot after replot, so a busy
// machine slows both alike; the counters are the medians and their ratio.
void BM_ReplotShortVersusLongHistory(benchmark::State& state) {
    g_scene.reset();
    Scene shortHistory(10'000, 1500);
    Scene longHistory(10'000'000, 1500);
    std::vector<double> shortTimes;
    std::vector<double> longTimes;
    const auto timeReplot = [](Scene& s) {
        const auto start = std::chrono::steady_clock::now();
        s.view.chart().replot(QCustomPlot::rpImmediateRefresh);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    for (auto _ : state) {
        shortTimes.push_back(timeReplot(shortHistory));
        longTimes.push_back(timeReplot(longHistory));
    }
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double shortMedian = median(shortTimes);
    const double longMedian = median(longTimes);
    state.counters["median_10k_ms"] = shortMedian;
    state.counters["median_10M_ms"] = longMedian;
    state.counters["ratio"] = longMedian / shortMedian;
}
BENCHMARK(BM_ReplotShortVersusLongHistory)->Iterations(300)->Unit(benchmark::kMillisecond);

// One refresh tick at full flow: 40 new columns in twelve curves, the follow
// step moving the window, and the replot that shows them.
void BM_FollowTick(benchmark::State& state) {
    Scene& s = scene(state.range(0), static_cast<int>(state.range(1)));
    s.view.setDrawAllPoints(false);
    WavePlot& chart = s.view.chart();
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i, ++s.cursor.next_x)
            for (int n = 1; n <= kShownSeries; ++n)
                s.view.addSample(n, s.cursor.next_x, sampleValue(n, s.cursor.next_x));
        s.view.followStep(s.cursor.next_x);
        chart.replot(QCustomPlot::rpImmediateRefresh);
    }
}

BENCHMARK(BM_Replot)
    ->ArgNames({"stored", "window", "dap"})
    ->Args({10'000, 1500, 0})
    ->Args({10'000'000, 1500, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FollowTick)
    ->ArgNames({"stored", "window"})
    ->Args({10'000'000, 1500})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Replot)
    ->ArgNames({"stored", "window", "dap"})
    ->Args({10'000'000, 100'000, 0})
    ->Args({10'000'000, 100'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FollowTick)
    ->ArgNames({"stored", "window"})
    ->Args({10'000'000, 100'000})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Appending into a curve that already holds a million samples.
void BM_AddSample(benchmark::State& state) {
    g_scene.reset(); // the replot scenes are done with
    WaveCursor cursor;
    WaveView view(cursor);
    std::int64_t x = 0;
    for (; x < 1'000'000; ++x)
        view.addSample(1, static_cast<double>(x), sampleValue(1, x));
    for (auto _ : state) {
        view.addSample(1, static_cast<double>(x), static_cast<double>(x & 1023));
        ++x;
    }
}
BENCHMARK(BM_AddSample)->Repetitions(5)->ReportAggregatesOnly(true);

// The decoders' side of a long run: ticks of 100 columns into twelve curves
// until each holds four million samples. The slowest tick shows whether the
// stores' growth ever stalls the GUI thread.
void BM_TicksWhileHistoryGrows(benchmark::State& state) {
    constexpr int kColumnsPerTick = 100;
    constexpr std::int64_t kColumns = 4'000'000;
    for (auto _ : state) {
        WaveCursor cursor;
        WaveView view(cursor);
        double slowest = 0;
        double total = 0;
        for (std::int64_t x = 0; x < kColumns;) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kColumnsPerTick; ++i, ++x)
                for (int n = 1; n <= kShownSeries; ++n)
                    view.addSample(n, static_cast<double>(x), sampleValue(n, x));
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            total += took.count();
        }
        state.counters["slowest_tick_us"] = slowest;
        state.counters["mean_tick_us"] = total / (kColumns / kColumnsPerTick);
    }
}
BENCHMARK(BM_TicksWhileHistoryGrows)->Iterations(1)->Unit(benchmark::kMillisecond);

std::int64_t residentBytes() {
    long pages = 0;
    long resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return static_cast<std::int64_t>(resident) * 4096;
}

std::int64_t heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

// Memory of ten million samples in one curve: resident (pages touched) and
// what the allocator handed out (including growth room not yet written).
void BM_MemoryPerSample(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    for (auto _ : state) {
        malloc_trim(0); // what earlier runs freed goes back, so residence counts anew
        WaveCursor cursor;
        WaveView view(cursor);
        const std::int64_t residentBefore = residentBytes();
        const std::int64_t heapBefore = heapBytes();
        for (std::int64_t x = 0; x < count; ++x)
            view.addSample(1, static_cast<double>(x), sampleValue(1, x));
        const double stored = static_cast<double>(count);
        state.counters["resident_B_per_sample"] =
            static_cast<double>(residentBytes() - residentBefore) / stored;
        state.counters["allocated_B_per_sample"] =
            static_cast<double>(heapBytes() - heapBefore) / stored;
    }
}
BENCHMARK(BM_MemoryPerSample)
    ->Arg(10'000'000)
    ->Arg(12'000'000)
    ->Arg(16'777'216)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
