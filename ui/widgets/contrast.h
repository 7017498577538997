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

// The plainest backdrop under `text` on `background` that lets it be read
// (`ratio` or more): an invalid colour when the text reads as it is, else the
// grey nearest in lightness to the background that reaches the ratio, darker
// or lighter (black or white when no grey does).
[[nodiscard]] inline QColor backdropFor(const QColor& text, const QColor& background,
                                        double ratio = 4.5) {
    if (contrastRatio(text, background) >= ratio)
        return {};
    const double textLuminance = relativeLuminance(text);
    const auto grey = [](double luminance, bool roundUp) {
        const double linear = std::clamp(luminance, 0.0, 1.0);
        const double srgb =
            linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
        const double level = srgb * 255;
        const int value =
            std::clamp(static_cast<int>(roundUp ? std::ceil(level) : std::floor(level)), 0, 255);
        return QColor(value, value, value);
    };
    const double darker = (textLuminance + 0.05) / ratio - 0.05;
    const double lighter = ratio * (textLuminance + 0.05) - 0.05;
    const double backgroundLuminance = relativeLuminance(background);
    const bool darkerWorks = darker >= 0;
    const bool lighterWorks = lighter <= 1;
    if (darkerWorks && lighterWorks)
        return backgroundLuminance - darker <= lighter - backgroundLuminance ? grey(darker, false)
                                                                             : grey(lighter, true);
    if (darkerWorks)
        return grey(darker, false);
    if (lighterWorks)
        return grey(lighter, true);
    return readableTextOn(text);
}

} // namespace torvex
