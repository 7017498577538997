#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace torvex {

// Tapers applied to a stretch of samples before its transform. Hann suits
// most signals; flat top reads amplitudes between two bins correctly at the
// cost of a wider peak; rectangular leaves the samples as they are.
enum class WindowFunction { Rectangular, Hann, BlackmanHarris, FlatTop };

inline constexpr WindowFunction kAllWindowFunctions[] = {
    WindowFunction::Rectangular, WindowFunction::Hann, WindowFunction::BlackmanHarris,
    WindowFunction::FlatTop};

// Periodic (DFT-even) coefficients of length n.
[[nodiscard]] std::vector<double> windowCoefficients(WindowFunction window, std::size_t n);

// ASCII names kept in the settings file.
[[nodiscard]] std::string_view windowKey(WindowFunction window);
[[nodiscard]] std::optional<WindowFunction> windowFromKey(std::string_view key);

} // namespace torvex
