#pragma once

#include <cstddef>
#include <vector>

namespace torvex {

// Tapers applied to a stretch of samples before its transform. Hann suits
// most signals; flat top reads amplitudes between two bins correctly at the
// cost of a wider peak; rectangular leaves the samples as they are.
// The numbers are kept in the settings file.
enum class WindowFunction { Rectangular = 0, Hann = 1, BlackmanHarris = 2, FlatTop = 3 };

inline constexpr WindowFunction kAllWindowFunctions[] = {
    WindowFunction::Rectangular, WindowFunction::Hann, WindowFunction::BlackmanHarris,
    WindowFunction::FlatTop};

// Periodic (DFT-even) coefficients of length n.
[[nodiscard]] std::vector<double> windowCoefficients(WindowFunction window, std::size_t n);

} // namespace torvex
