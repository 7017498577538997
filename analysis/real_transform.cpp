/*
 * Runs real transforms through kiss_fftr while callers keep working in double. Each direction
 * finds the largest finite magnitude of its input, divides by it, transforms in the library's own
 * scalar type and multiplies the scale back afterwards. Both directions share one set of plans and
 * work buffers, rebuilt when the size changes, so one object must not serve two threads at once.
 */
#include "analysis/real_transform.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>

namespace torvex {

struct RealTransform::Plans {
    ~Plans() {
        kiss_fftr_free(forward);
        kiss_fftr_free(inverse);
    }
    void prepare(std::size_t n) {
        // A plan fits one length only, so a caller that alternates between sizes pays for both
        // allocations on each call.
        if (size == n)
            return;
        kiss_fftr_free(forward);
        kiss_fftr_free(inverse);
        forward = kiss_fftr_alloc(static_cast<int>(n), 0, nullptr, nullptr);
        inverse = kiss_fftr_alloc(static_cast<int>(n), 1, nullptr, nullptr);
        size = n;
        time.assign(n, 0);
        frequency.assign(n / 2 + 1, kiss_fft_cpx{});
    }

    kiss_fftr_cfg forward = nullptr;
    kiss_fftr_cfg inverse = nullptr;
    std::size_t size = 0;
    std::vector<kiss_fft_scalar> time;
    std::vector<kiss_fft_cpx> frequency;
};

RealTransform::RealTransform() : m_plans(std::make_unique<Plans>()) {}
RealTransform::~RealTransform() = default;

std::size_t RealTransform::fastSize(std::size_t n) {
    // The library's macro halves, rounds up to a product of 2, 3 and 5, and doubles: 14 becomes 7,
    // then 8, then 16.
    const auto size = static_cast<std::size_t>(
        kiss_fftr_next_fast_size_real(static_cast<int>(std::max<std::size_t>(n, 2))));
    return size + size % 2;
}

namespace {

// The largest magnitude among finite values, 1 when there is none, so that
// dividing by it keeps every sum of the transform inside a float.
template <typename Range, typename Magnitude>
double scaleOf(const Range& values, Magnitude magnitude) {
    double largest = 0.0;
    for (const auto& v : values) {
        const double m = magnitude(v);
        if (std::isfinite(m))
            largest = std::max(largest, m);
    }
    return largest > 0.0 ? largest : 1.0;
}

} // namespace

void RealTransform::forward(std::span<const double> samples, std::size_t size,
                            std::vector<std::complex<double>>& bins) {
    Plans& plans = *m_plans;
    plans.prepare(size);
    const std::size_t used = std::min(samples.size(), size);
    const double scale = scaleOf(samples.first(used), [](double v) { return std::abs(v); });
    for (std::size_t i = 0; i < used; ++i) {
        // A NaN or infinite sample stays non-finite after the division and enters as 0, as one
        // such value would spread to the bins.
        const double v = samples[i] / scale;
        plans.time[i] = static_cast<kiss_fft_scalar>(std::isfinite(v) ? v : 0.0);
    }
    // The buffer still holds the previous call's samples, which would otherwise follow a shorter
    // input.
    std::fill(plans.time.begin() + static_cast<std::ptrdiff_t>(used), plans.time.end(), 0);
    kiss_fftr(plans.forward, plans.time.data(), plans.frequency.data());
    bins.resize(size / 2 + 1);
    for (std::size_t k = 0; k < bins.size(); ++k)
        bins[k] = {plans.frequency[k].r * scale, plans.frequency[k].i * scale};
}

void RealTransform::inverse(std::span<const std::complex<double>> bins, std::size_t size,
                            std::vector<double>& samples) {
    Plans& plans = *m_plans;
    plans.prepare(size);
    // Bins past size / 2 + 1 are ignored and absent ones count as zero.
    const std::size_t count = std::min(bins.size(), size / 2 + 1);
    const double scale =
        scaleOf(bins.first(count), [](const std::complex<double>& c) { return std::abs(c); });
    for (std::size_t k = 0; k < plans.frequency.size(); ++k) {
        const std::complex<double> c = k < count ? bins[k] / scale : std::complex<double>{};
        const bool finite = std::isfinite(c.real()) && std::isfinite(c.imag());
        plans.frequency[k] = {static_cast<kiss_fft_scalar>(finite ? c.real() : 0.0),
                              static_cast<kiss_fft_scalar>(finite ? c.imag() : 0.0)};
    }
    kiss_fftri(plans.inverse, plans.frequency.data(), plans.time.data());
    samples.resize(size);
    // kiss_fftri does not normalise: a forward and inverse pass multiplies the samples by size.
    const double factor = scale / static_cast<double>(size);
    for (std::size_t i = 0; i < size; ++i)
        samples[i] = plans.time[i] * factor;
}

} // namespace torvex
