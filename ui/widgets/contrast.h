#pragma once
// Text on a background the widget paints itself (a face colour, a tab's
// fill) cannot take the palette's text colour: on a dark theme that is light
// text on a light fill. These pick the text colour from the background.

#include <QColor>
#include <algorithm>
#include <cmath>

namespace torvex {

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
[[nodiscard]] inline double relativeLuminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

// 1 (no contrast) to 21 (black on white); 4.5 is what small text needs.
[[nodiscard]] inline double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black or white, whichever stands out more on `background`.
[[nodiscard]] inline QColor readableTextOn(const QColor& background) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

} // namespace torvex
