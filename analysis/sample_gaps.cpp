/*
 * Prepares sampled curves for the estimates: gaps are filled by holding a value, and mean and
 * deviation are summed on samples divided by their largest magnitude.
 */
#include "analysis/sample_gaps.h"

#include <algorithm>
#include <cmath>

namespace torvex {

bool fillGaps(std::span<const double> samples, std::vector<double>& out, std::size_t minimum) {
    out.assign(samples.begin(), samples.end());
    auto first = std::find_if(out.begin(), out.end(), [](double v) { return std::isfinite(v); });
    // Without a single number there is nothing to hold, and out keeps its non-finite values.
    if (first == out.end())
        return minimum == 0;
    // Starting from the first number fills a leading gap too: {NaN, 2, NaN, 5} becomes {2, 2, 2,
    // 5}, with 2 counted as finite.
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
    return finite >= minimum;
}

namespace {

double largestMagnitude(std::span<const double> samples) {
    double largest = 0.0;
    for (double v : samples)
        largest = std::max(largest, std::abs(v));
    return largest > 0.0 ? largest : 1.0;
}

} // namespace

double meanOf(std::span<const double> samples) {
    if (samples.empty())
        return 0.0;
    const double unit = largestMagnitude(samples);
    double sum = 0.0;
    for (double v : samples)
        sum += v / unit;
    return sum / static_cast<double>(samples.size()) * unit;
}

double standardDeviationOf(std::span<const double> samples) {
    if (samples.empty())
        return 0.0;
    const double unit = largestMagnitude(samples);
    // Back in units of the largest magnitude: {1, 3} has mean 2/3, deviations of 1/3 and a result
    // of 1/3 * 3 = 1.
    const double mean = meanOf(samples) / unit;
    double sum = 0.0;
    for (double v : samples)
        sum += (v / unit - mean) * (v / unit - mean);
    return std::sqrt(sum / static_cast<double>(samples.size())) * unit;
}

} // namespace torvex
