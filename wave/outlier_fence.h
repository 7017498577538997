#pragma once
// Which values of a curve are outliers when the operator asks the value axis
// to ignore them: a corrupted float (3.4·10³⁸ from one bad frame) would
// otherwise flatten every curve until the samples are cleared.

#include "wave/sample_store.h"

namespace torvex {

// The band of values a curve keeps: the most extreme 1 % of its finite
// values on each side (at least one) are set aside, and what is left,
// widened by kOutlierSpreads times its spread each way, is the band. Only a
// value far beyond everything else falls outside; a curve of fewer than three
// finite values has no outliers (the whole line is returned).
[[nodiscard]] ValueRange outlierFence(const SampleStore& store);

inline constexpr double kOutlierSpreads = 100;

} // namespace torvex
