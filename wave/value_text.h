#pragma once
// The text of a stored value as the wave tools show and export it: the
// fewest digits that read back as the very value stored. A value the store
// keeps as a float is written as that float ("487.8", not the
// "487.800085544586" of its double), any other as the double; fixed notation
// from 0.0001 up to 10^15, scientific outside in the program's form
// ("1.5E-7", "2E20"); "NaN"
// for a gap, "INF" and "-INF". (The data pane, the voltage text and the
// settings file keep the program's fifteen-digit float text.)

#include <string>

namespace torvex {

[[nodiscard]] std::string shortestValueText(double value);

} // namespace torvex
