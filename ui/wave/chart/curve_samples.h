#pragma once
// Reading a curve's stored samples by column: the sample nearest a column
// and the samples of a column range, as the picture shows them (samples at
// or beyond the held picture's stop column are left out).

#include <qcustomplot.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace torvex {

class SampleStore;

struct WaveSample {
    std::int32_t column;
    double value; // NaN for a gap
};

inline constexpr double kNoStop = std::numeric_limits<double>::infinity();

// Index of the sample nearest `column` (the earlier one on a tie); nothing for an empty curve.
[[nodiscard]] std::optional<int> nearestSampleIndex(const SampleStore& samples, double column,
                                                    double stopX = kNoStop);
// Indexes [first, end) of the samples with lower ≤ column ≤ upper and column < stopX.
[[nodiscard]] std::pair<int, int> sampleIndexesIn(const SampleStore& samples,
                                                  const QCPRange& columns, double stopX = kNoStop);
// Replaces the content of `out` with samples first … end−1 (clipped to the
// store), for the picture: an infinity becomes a gap there.
void copySamples(const SampleStore& samples, int first, int end, QCPGraphDataContainer& out);
[[nodiscard]] std::vector<WaveSample> samplesIn(const SampleStore& samples, const QCPRange& columns,
                                                double stopX = kNoStop);

} // namespace torvex
