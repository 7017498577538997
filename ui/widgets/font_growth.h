#pragma once
// The window's fixed layout is drawn for a 9-point font; its rows have just
// the room one line of that font needs. With a larger font the rows need
// more: an area then grows to what its contents need, never below its
// design size.

#include <QFont>
#include <QFontMetrics>
#include <algorithm>

namespace torvex {

inline constexpr double kDesignPointSize = 9.0;

// How many pixels one line of `font` is taller than a line of the design size
// in the same family; 0 for the design size and smaller ones.
[[nodiscard]] inline int lineGrowth(const QFont& font) {
    QFont design = font;
    design.setPointSizeF(kDesignPointSize);
    return std::max(0, QFontMetrics(font).height() - QFontMetrics(design).height());
}

// A design size, or what a larger font needs. At the design font the fixed
// layout keeps its sizes (some rows have a pixel or two less than Qt would
// ask for, and their text still fits); with a larger font an area takes all
// its contents ask for.
[[nodiscard]] inline int grownHeight(int designHeight, int neededHeight, const QFont& font) {
    return lineGrowth(font) > 0 ? std::max(designHeight, neededHeight) : designHeight;
}

} // namespace torvex
