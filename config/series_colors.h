#pragma once
// Series colours travel as 0x00BBGGRR integers (blue in the high byte), the
// form the settings file keeps; ui/widgets/tcolor.h turns them into QColor.

#include <array>

namespace torvex {

inline constexpr int kSeriesCount = 20;

// The design colours of Series1 … Series20: what "默认" offers, and what a
// curve whose colour the settings file does not hold is drawn in.
inline constexpr std::array<int, kSeriesCount> DefaultSeriesColors{
    9998848,  8126626,  45041,   9654043,  4605669,  6196224,  2031794, 2866523, 14408448, 11316396,
    12562944, 11304133, 4637427, 12683379, 10135797, 12177560, 2705119, 8968111, 16777117, 16777215,
};

} // namespace torvex
