#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace torvex {

// Copies the samples with each one that is not a finite number replaced by
// the last one that was (the first ones by the first number), so a transform
// sees a gap as a held value instead of a spike. False when fewer than
// `minimum` samples are numbers.
[[nodiscard]] bool fillGaps(std::span<const double> samples, std::vector<double>& out,
                            std::size_t minimum);

// The mean and the standard deviation, worked out in units of the largest
// magnitude, so that no sum of finite samples overflows.
[[nodiscard]] double meanOf(std::span<const double> samples);
[[nodiscard]] double standardDeviationOf(std::span<const double> samples);

} // namespace torvex
