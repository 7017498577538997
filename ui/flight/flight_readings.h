#pragma once
// How telemetry values become instrument positions on the flight page.

#include <utility>

namespace torvex {

// The two pointers of an attitude dial for an angle in degrees: pointer 0
// at the angle (a non-positive angle one turn on), pointer 1 half a turn
// from it, so together they draw a line through the centre.
[[nodiscard]] std::pair<double, double> dialPointers(double angle);

// The battery voltage as a percentage of the low-to-high range, truncated
// towards zero (not clamped: the gauge shows anything outside 0 … 100 at
// its nearest end). Equal limits give 0.
[[nodiscard]] double voltagePercent(float voltage, double low, double high);

} // namespace torvex
