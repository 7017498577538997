#pragma once
// Statistics of a run of a curve's samples: count, lowest, highest, mean,
// standard deviation, root mean square and peak to peak. Gaps (NaN) are left
// out; values the value axis leaves out as outliers are counted like any
// other. One pass over the values.

#include <cmath>

namespace torvex {

class SampleStore;

struct CurveStatistics {
    int count = 0; // finite values
    double min = NAN;
    double max = NAN;
    double mean = NAN;
    double stdDev = NAN; // of the values themselves (divided by the count, not count − 1)
    double rms = NAN;
    [[nodiscard]] double peakToPeak() const { return max - min; }
};

// Samples first … end−1 of `samples`.
[[nodiscard]] CurveStatistics statisticsOf(const SampleStore& samples, int first, int end);

} // namespace torvex
