// The wave page's own tools at full line rate: a refresh tick plain, held
// and with the cursor read-out on (interleaved in one run, so a busy machine
// slows each alike), a CSV export of ten million samples with the ticks that
// ran meanwhile, and the bytes a stored sample takes. Offscreen platform.
#include "bench/flight_scene.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/cursor_readout.h"
#include "ui/wave/page/wave_export.h"
#include "ui/wave/page/wave_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

using namespace torvex;
using namespace torvex::bench;

namespace {

// Three scenes, each a million columns deep: following, held, and following
// with the read-out on and the mouse over the plot. One tick of each in turn.
void BM_TickPlainHeldReadout(benchmark::State& state) {
    FlightScene plain(1'000'000);
    FlightScene held(1'000'000);
    FlightScene readout(1'000'000);
    held.view.setHeld(true);
    readout.view.setReadoutOn(true);
    WavePlot& chart = readout.view.chart();
    const QPointF mouse(chart.axisRect()->rect().center());
    QMouseEvent move(QEvent::MouseMove, mouse, chart.mapToGlobal(mouse), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    std::vector<double> plainTimes;
    std::vector<double> heldTimes;
    std::vector<double> readoutTimes;
    for (auto _ : state) {
        plainTimes.push_back(millisecondsOf([&] { plain.tick(); }));
        heldTimes.push_back(millisecondsOf([&] { held.tick(); }));
        readoutTimes.push_back(millisecondsOf([&] { readout.tick(); }));
    }
    const double plainMedian = median(plainTimes);
    state.counters["plain_ms"] = plainMedian;
    state.counters["held_ms"] = median(heldTimes);
    state.counters["readout_ms"] = median(readoutTimes);
    state.counters["held_ratio"] = median(heldTimes) / plainMedian;
    state.counters["readout_ratio"] = median(readoutTimes) / plainMedian;
    state.counters["readout_lines"] = static_cast<double>(
        readout.view.readout().linesAt(readout.view.readout().column().value_or(0)).size());
}
BENCHMARK(BM_TickPlainHeldReadout)->Iterations(300)->Unit(benchmark::kMillisecond);

// Moving the mouse with the read-out on repaints only its layer.
void BM_ReadoutMouseMove(benchmark::State& state) {
    FlightScene scene(1'000'000);
    scene.view.setReadoutOn(true);
    WavePlot& chart = scene.view.chart();
    const QRect area = chart.axisRect()->rect();
    int step = 0;
    for (auto _ : state) {
        const QPointF at(area.left() + (step++ * 7) % area.width(), area.center().y());
        QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ReadoutMouseMove)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Ten million samples (twelve flight curves of 833 334 columns) written as
// CSV by the export's worker, while the GUI thread runs a refresh tick every
// 40 ms; the counters give the export's time and rate and how the ticks fared.
void BM_ExportCsvTenMillion(benchmark::State& state) {
    FlightScene scene(833'334);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wave.csv"));
    WaveExport& exporter = scene.view.exporter();
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&exporter, &WaveExport::csvFinished, &loop, &QEventLoop::quit);
        QTimer ticks;
        ticks.setInterval(40);
        std::vector<double> tickGaps;
        QElapsedTimer sinceTick;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            tickGaps.push_back(static_cast<double>(sinceTick.restart()));
            scene.tick();
        });
        QElapsedTimer clock;
        clock.start();
        if (!exporter.startCsv(path, false)) {
            state.SkipWithError("export did not start");
            return;
        }
        sinceTick.start();
        ticks.start();
        loop.exec();
        ticks.stop();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        const double bytes = static_cast<double>(QFileInfo(path).size());
        state.counters["seconds"] = seconds;
        state.counters["MB_per_s"] = bytes / 1e6 / seconds;
        state.counters["file_MB"] = bytes / 1e6;
        state.counters["ticks_during"] = static_cast<double>(tickGaps.size());
        state.counters["median_tick_gap_ms"] = tickGaps.empty() ? 0 : median(tickGaps);
        state.counters["longest_tick_gap_ms"] =
            tickGaps.empty() ? 0 : *std::max_element(tickGaps.begin(), tickGaps.end());
    }
}
BENCHMARK(BM_ExportCsvTenMillion)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a stored sample costs, counted by the stores: flight values (all
// exactly single precision) and scaled channel values that need a double.
void BM_BytesPerSample(benchmark::State& state) {
    const bool wide = state.range(0) != 0;
    constexpr int kColumns = 1'000'000;
    for (auto _ : state) {
        WaveCursor cursor;
        WaveView view(cursor);
        for (int x = 0; x < kColumns; ++x)
            for (int n = 1; n <= kFlightCurves; ++n)
                view.addSample(n, x, wide ? flightValue(n, x) * 0.1 : flightValue(n, x));
        state.counters["bytes_per_sample"] = static_cast<double>(view.historyBytes()) /
                                             (static_cast<double>(kColumns) * kFlightCurves);
    }
}
BENCHMARK(BM_BytesPerSample)->ArgName("scaled")->Arg(0)->Arg(1)->Iterations(1);

// A bounded history at its limit: each tick drops as many samples as it adds.
void BM_TickAtHistoryLimit(benchmark::State& state) {
    FlightScene scene(0);
    scene.view.setHistoryLimit(1'000'000);
    scene.addColumns(1'000'000);
    for (auto _ : state)
        scene.tick();
    state.counters["bytes_held_MB"] = static_cast<double>(scene.view.historyBytes()) / 1e6;
}
BENCHMARK(BM_TickAtHistoryLimit)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
