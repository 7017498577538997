// The estimates from a whole flight on a minute at 1 kHz: the step response
// by deconvolution, the frequency response, the noise spectrum and the
// spectrogram, on a flight of the simulator's rate loop. Reported as Google
// Benchmark's median over repetitions.

#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/flight_step.h"
#include "analysis/spectrogram.h"
#include "analysis/welch.h"
#include "tools/sim/rate_loop.h"

namespace {

// The two are paired by index, one sample each per millisecond.
struct Flight {
    std::vector<double> setpoint;
    std::vector<double> measured;
};

// Built on the first call and shared by the benchmarks, so they work on the same samples. Each
// calls it before its timing loop, which keeps the simulation out of the measured time.
const Flight& minuteAt1kHz() {
    static const Flight flight = [] {
        Flight f;
        torvex::sim::RateLoopParams loop;
        torvex::sim::StickInput stick(300, 1);
        torvex::sim::RateLoop rate(loop, 2);
        for (int i = 0; i < 60000; ++i) {
            // Measured before the loop advances, so sample i does not yet show the effect of
            // setpoint i.
            f.measured.push_back(rate.measure());
            f.setpoint.push_back(stick.next(0.001));
            rate.advance(f.setpoint.back(), 0.001);
        }
        return f;
    }();
    return flight;
}

void BM_FlightStepEstimate(benchmark::State& state) {
    const Flight& f = minuteAt1kHz();
    for (auto _ : state)
        benchmark::DoNotOptimize(torvex::estimateFlightStep(f.setpoint, f.measured, 0.001));
}
BENCHMARK(BM_FlightStepEstimate)->Unit(benchmark::kMillisecond);

// Times the cross spectra and the response derived from them together. At the default overlap the
// 60000 samples make 57 segments of 2048, with two transforms each.
void BM_FrequencyResponse(benchmark::State& state) {
    const Flight& f = minuteAt1kHz();
    torvex::CrossSpectra spectra;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            torvex::welchCrossSpectra(f.setpoint, f.measured, 0.001, {.segment = 2048}, spectra));
        benchmark::DoNotOptimize(torvex::frequencyResponse(spectra));
    }
}
BENCHMARK(BM_FrequencyResponse)->Unit(benchmark::kMillisecond);

// Here 116 segments of 1024, with one transform each.
void BM_WelchPowerSpectrum(benchmark::State& state) {
    const Flight& f = minuteAt1kHz();
    torvex::PowerSpectrum psd;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            torvex::welchPowerSpectrum(f.measured, 0.001, {.segment = 1024}, psd));
}
BENCHMARK(BM_WelchPowerSpectrum)->Unit(benchmark::kMillisecond);

// The result object is declared outside the loop, so the iterations write into the same one.
void BM_SpectrogramOverTime(benchmark::State& state) {
    const Flight& f = minuteAt1kHz();
    torvex::Spectrogram s;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            torvex::spectrogramOverTime(f.measured, 0.001, {.segment = 256, .hop = 64}, s));
}
BENCHMARK(BM_SpectrogramOverTime)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
