// The amplitude spectrum of one curve's stretch: the transform with its
// window, the peak search, and the first call of a size (which makes the
// transform's plan). Reported as Google Benchmark's median over repetitions.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "analysis/spectrum.h"

namespace {

using torvex::Spectrum;
using torvex::SpectrumAnalyser;
using torvex::WindowFunction;

std::vector<double> gyroLike(std::size_t n) {
    // A 2 ms sample period: a slow swing, a motor vibration and noise.
    std::vector<double> v(n);
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 5.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * 0.002;
        v[i] = 200 * std::sin(2 * std::numbers::pi * 1.5 * t) +
               30 * std::sin(2 * std::numbers::pi * 180 * t) + noise(random);
    }
    return v;
}

void BM_Spectrum(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<double> samples = gyroLike(n);
    SpectrumAnalyser analyser;
    Spectrum spectrum;
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyser.compute(samples, 0.002, WindowFunction::Hann, spectrum));
        benchmark::DoNotOptimize(torvex::strongestPeaks(spectrum, 5));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Spectrum)->Arg(4096)->Arg(65536)->Arg(262144)->Unit(benchmark::kMillisecond);

// A size not seen before: the plan is made too (a new analysis stretch).
void BM_SpectrumNewSize(benchmark::State& state) {
    const std::vector<double> samples = gyroLike(65536);
    for (auto _ : state) {
        SpectrumAnalyser analyser;
        Spectrum spectrum;
        benchmark::DoNotOptimize(analyser.compute(samples, 0.002, WindowFunction::Hann, spectrum));
    }
}
BENCHMARK(BM_SpectrumNewSize)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
