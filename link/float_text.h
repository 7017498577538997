#pragma once

#include <string>

namespace torvex {

// The program's one text form of a floating-point value: at most 15
// significant digits, no trailing zeros, "0" for zero; fixed notation for
// magnitudes in [1e-4, 1e15), otherwise d.dddE-n; "INF", "-INF", "NAN".
// The decimal separator is always "." so files and panes read the same everywhere.
[[nodiscard]] std::string FloatText(double value);

} // namespace torvex
