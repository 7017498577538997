/*
 * Works out a curve's statistics in one pass, after cutting the asked range to the samples held.
 */
#include "wave/curve_statistics.h"

#include <algorithm>

#include "wave/sample_store.h"

namespace torvex {

CurveStatistics statisticsOf(const SampleStore& samples, int first, int end) {
    CurveStatistics s;
    first = std::max(first, 0);
    end = std::min(end, samples.size());
    // Welford's running mean and squared deviations: no cancellation on a
    // large offset (a gyro at rest reading 16000 ± 2).
    double mean = 0;
    double squares = 0;
    int count = 0;
    ValueRange range;
    for (int i = first; i < end; ++i) {
        const double value = samples.valueAt(i);
        if (!std::isfinite(value))
            continue;
        ++count;
        range.add(value);
        const double delta = value - mean;
        mean += delta / count;
        // One factor uses the old mean, the other the new: for 2 then 4 the mean goes 2, 3 and
        // squares 0, 2, giving variance 1.
        squares += delta * (value - mean);
    }
    // Without finite values the results stay NaN, not 0.
    if (count == 0)
        return s;
    s.count = count;
    s.min = range.low;
    s.max = range.high;
    s.mean = mean;
    const double variance = std::max(0.0, squares / count);
    s.stdDev = std::sqrt(variance);
    // The mean square is the variance plus the squared mean.
    s.rms = std::sqrt(variance + mean * mean);
    return s;
}

} // namespace torvex
