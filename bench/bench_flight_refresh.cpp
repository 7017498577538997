// One refresh of the flight page with every instrument changing, including
// the repaint it causes (offscreen platform), and the same without painting.
#include "ui/flight/flight_page.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace torvex;

namespace {

// Two telemetry sets that differ in every value, so each refresh touches
// every instrument.
Telemetry sample(int variant) {
    Telemetry t;
    const int d = variant ? 1 : 0;
    t.acc_x = -120 + d, t.acc_y = 45 + d, t.acc_z = 4096 + d;
    t.gyro_x = 3 + d, t.gyro_y = -18 + d, t.gyro_z = 1 + d;
    t.mag_x = 210 + d, t.mag_y = -55 + d, t.mag_z = 380 + d;
    t.roll = float((1250 + 300 * d) / 100.0), t.pitch = float((-725 - 300 * d) / 100.0);
    t.yaw = float((1234 + 450 * d) / 10.0), t.voltage = float((370 - 40 * d) / 100.0);
    t.rc_throt = 1320 + 100 * d, t.rc_yaw = 1500 + 100 * d, t.rc_roll = 1625 - 100 * d;
    t.rc_pitch = 1400 + 100 * d, t.rc_aux1 = 1000 + 500 * d, t.rc_aux2 = 1500 + 500 * d;
    t.rc_aux3 = 2000 - 500 * d, t.rc_aux4 = 1100 + 100 * d, t.rc_aux5 = 1900 - 100 * d;
    t.updated = true;
    return t;
}

void BM_FlightRefreshAndPaint(benchmark::State& state) {
    FlightPage page;
    page.resize(page.sizeHint());
    page.show();
    QApplication::processEvents();
    const Telemetry samples[2] = {sample(0), sample(1)};
    int variant = 0;
    for (auto _ : state) {
        page.showTelemetry(samples[variant ^= 1]);
        QApplication::processEvents(); // the repaint of everything that changed
    }
}
BENCHMARK(BM_FlightRefreshAndPaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_FlightRefreshValuesOnly(benchmark::State& state) {
    FlightPage page;
    const Telemetry samples[2] = {sample(0), sample(1)};
    int variant = 0;
    for (auto _ : state)
        page.showTelemetry(samples[variant ^= 1]);
}
BENCHMARK(BM_FlightRefreshValuesOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
