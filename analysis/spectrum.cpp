#include "analysis/spectrum.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace torvex {

struct SpectrumAnalyser::Plan {
    ~Plan() { kiss_fftr_free(config); }

    kiss_fftr_cfg config = nullptr;
    std::size_t size = 0; // transform length, the samples padded with zeros
    std::size_t windowSize = 0;
    WindowFunction windowKind = WindowFunction::Rectangular;
    std::vector<double> window;
    double windowSum = 0.0;
    std::vector<kiss_fft_scalar> input;
    std::vector<kiss_fft_cpx> output;
};

SpectrumAnalyser::SpectrumAnalyser() : m_plan(std::make_unique<Plan>()) {}
SpectrumAnalyser::~SpectrumAnalyser() = default;

namespace {

// Copies the samples, each one that is not a number replaced by the last that
// was; false when there are too few numbers to transform.
bool finiteCopy(std::span<const double> samples, std::vector<double>& out) {
    out.assign(samples.begin(), samples.end());
    auto first = std::find_if(out.begin(), out.end(), [](double v) { return std::isfinite(v); });
    if (first == out.end())
        return false;
    double last = *first;
    std::size_t finite = 0;
    for (double& v : out) {
        if (std::isfinite(v)) {
            last = v;
            ++finite;
        } else {
            v = last;
        }
    }
    return finite >= kMinSpectrumSamples;
}

// Whether the largest hundredth of the samples' deviations (at least one)
// carries more than half of their power.
bool fewCarryMostPower(std::vector<double> deviation) {
    for (double& d : deviation)
        d = d * d;
    const std::size_t few = std::max<std::size_t>(1, deviation.size() / 100);
    std::nth_element(deviation.begin(), deviation.begin() + static_cast<std::ptrdiff_t>(few - 1),
                     deviation.end(), std::greater<>());
    const double total = std::accumulate(deviation.begin(), deviation.end(), 0.0);
    const double top = std::accumulate(deviation.begin(),
                                       deviation.begin() + static_cast<std::ptrdiff_t>(few), 0.0);
    return total > 0.0 && top > 0.5 * total;
}

} // namespace

SpectrumStatus SpectrumAnalyser::compute(std::span<const double> samples, double samplePeriod,
                                         WindowFunction window, Spectrum& out) {
    out.amplitude.clear();
    out.sampleCount = 0;
    out.binWidth = 0.0;
    out.outliersDominate = false;
    if (!(samplePeriod > 0.0) || !std::isfinite(samplePeriod))
        return SpectrumStatus::NoSamplePeriod;
    if (samples.size() > kMaxSpectrumSamples)
        samples = samples.last(kMaxSpectrumSamples);
    std::vector<double> values;
    if (samples.size() < kMinSpectrumSamples || !finiteCopy(samples, values))
        return SpectrumStatus::TooFewSamples;

    const std::size_t n = values.size();
    Plan& plan = *m_plan;
    const auto size = static_cast<std::size_t>(kiss_fftr_next_fast_size_real(static_cast<int>(n)));
    if (plan.size != size) {
        kiss_fftr_free(plan.config);
        plan.config = kiss_fftr_alloc(static_cast<int>(size), 0, nullptr, nullptr);
        plan.size = size;
        plan.input.assign(size, 0);
        plan.output.assign(size / 2 + 1, kiss_fft_cpx{});
    }
    if (plan.windowSize != n || plan.windowKind != window) {
        plan.window = windowCoefficients(window, n);
        plan.windowSum = std::accumulate(plan.window.begin(), plan.window.end(), 0.0);
        plan.windowSize = n;
        plan.windowKind = window;
    }

    // The transform works in single precision: the samples are divided by
    // their largest magnitude first, so none overflows it (or the sums of
    // the transform), and the amplitudes are multiplied back in double.
    double largest = 0.0;
    for (const double v : values)
        largest = std::max(largest, std::abs(v));
    const double unit = largest > 0.0 ? largest : 1.0;
    // The mean goes to bin 0 on its own, so a large offset does not leak
    // into the lowest bins through the window.
    double mean = 0.0;
    for (const double v : values)
        mean += v / unit;
    mean /= static_cast<double>(n);
    std::vector<double> deviation(n);
    for (std::size_t i = 0; i < n; ++i)
        deviation[i] = values[i] / unit - mean;
    for (std::size_t i = 0; i < n; ++i)
        plan.input[i] = static_cast<kiss_fft_scalar>(deviation[i] * plan.window[i]);
    std::fill(plan.input.begin() + static_cast<std::ptrdiff_t>(n), plan.input.end(), 0);
    kiss_fftr(plan.config, plan.input.data(), plan.output.data());

    const auto scaled = [&](double amplitude) {
        // Beyond the largest double only when the samples themselves nearly are.
        return std::min(amplitude * unit, std::numeric_limits<double>::max());
    };
    const std::size_t bins = size / 2 + 1;
    out.amplitude.resize(bins);
    out.amplitude[0] = scaled(std::abs(mean));
    for (std::size_t k = 1; k < bins; ++k) {
        const double magnitude = std::hypot(plan.output[k].r, plan.output[k].i);
        // Every bin but the Nyquist one also stands for its negative twin.
        const double sides = (k == size / 2) ? 1.0 : 2.0;
        out.amplitude[k] = scaled(sides * magnitude / plan.windowSum);
    }
    out.outliersDominate = fewCarryMostPower(deviation);
    out.binWidth = 1.0 / (static_cast<double>(size) * samplePeriod);
    out.sampleCount = n;
    return SpectrumStatus::Ok;
}

std::vector<SpectrumPeak> strongestPeaks(const Spectrum& spectrum, std::size_t count) {
    const std::vector<double>& a = spectrum.amplitude;
    std::vector<std::size_t> maxima;
    for (std::size_t k = 1; k < a.size(); ++k) {
        const bool aboveLeft = a[k] > a[k - 1];
        const bool notBelowRight = k + 1 == a.size() || a[k] >= a[k + 1];
        if (aboveLeft && notBelowRight && a[k] > 0.0)
            maxima.push_back(k);
    }
    const std::size_t kept = std::min(count, maxima.size());
    std::partial_sort(maxima.begin(), maxima.begin() + static_cast<std::ptrdiff_t>(kept),
                      maxima.end(), [&](std::size_t l, std::size_t r) { return a[l] > a[r]; });
    maxima.resize(kept);

    std::vector<SpectrumPeak> peaks;
    for (std::size_t k : maxima) {
        // A parabola through the logarithms of the peak bin and its neighbours
        // puts the frequency between bins.
        double offset = 0.0;
        if (k + 1 < a.size() && a[k - 1] > 0.0 && a[k + 1] > 0.0) {
            const double l = std::log(a[k - 1]);
            const double c = std::log(a[k]);
            const double r = std::log(a[k + 1]);
            const double curvature = l - 2.0 * c + r;
            if (curvature < 0.0)
                offset = std::clamp(0.5 * (l - r) / curvature, -0.5, 0.5);
        }
        peaks.push_back({(static_cast<double>(k) + offset) * spectrum.binWidth, a[k]});
    }
    return peaks;
}

double amplitudeToDecibels(double amplitude) {
    if (!(amplitude > 0.0))
        return kDecibelFloor;
    return std::max(20.0 * std::log10(amplitude), kDecibelFloor);
}

} // namespace torvex
