#include "analysis/spectrum.h"

#include "analysis/real_transform.h"
#include "analysis/sample_gaps.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numeric>

namespace torvex {

struct SpectrumAnalyser::Plan {
    RealTransform transform;
    std::size_t windowSize = 0;
    WindowFunction windowKind = WindowFunction::Rectangular;
    std::vector<double> window;
    double windowSum = 0.0;
    std::vector<double> input;
    std::vector<std::complex<double>> output;
};

SpectrumAnalyser::SpectrumAnalyser() : m_plan(std::make_unique<Plan>()) {}
SpectrumAnalyser::~SpectrumAnalyser() = default;

namespace {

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
    if (samples.size() < kMinSpectrumSamples || !fillGaps(samples, values, kMinSpectrumSamples))
        return SpectrumStatus::TooFewSamples;

    const std::size_t n = values.size();
    Plan& plan = *m_plan;
    const std::size_t size = RealTransform::fastSize(n);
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
    plan.input.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        plan.input[i] = deviation[i] * plan.window[i];
    plan.transform.forward(plan.input, size, plan.output);

    const auto scaled = [&](double amplitude) {
        // Beyond the largest double only when the samples themselves nearly are.
        return std::min(amplitude * unit, std::numeric_limits<double>::max());
    };
    const std::size_t bins = size / 2 + 1;
    out.amplitude.resize(bins);
    out.amplitude[0] = scaled(std::abs(mean));
    for (std::size_t k = 1; k < bins; ++k) {
        const double magnitude = std::abs(plan.output[k]);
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
        // Strict on the left but not on the right, so a flat top such as 0, 1, 1, 0 counts once,
        // at its left bin. The last bin has no right neighbour to beat.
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
        // The logarithm needs positive neighbours; without both, the peak stays on its bin.
        if (k + 1 < a.size() && a[k - 1] > 0.0 && a[k + 1] > 0.0) {
            const double l = std::log(a[k - 1]);
            const double c = std::log(a[k]);
            const double r = std::log(a[k + 1]);
            // Amplitudes 1, 4, 2 give a curvature of -3 ln 2 and an offset of 1/6 bin to the
            // right, towards the larger neighbour.
            const double curvature = l - 2.0 * c + r;
            if (curvature < 0.0)
                offset = std::clamp(0.5 * (l - r) / curvature, -0.5, 0.5);
        }
        peaks.push_back({(static_cast<double>(k) + offset) * spectrum.binWidth, a[k]});
    }
    return peaks;
}

double amplitudeToDecibels(double amplitude) {
    // Written so that a value that is not a number gets the floor as well.
    if (!(amplitude > 0.0))
        return kDecibelFloor;
    return std::max(20.0 * std::log10(amplitude), kDecibelFloor);
}

} // namespace torvex
