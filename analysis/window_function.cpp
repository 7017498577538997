/*
 * Computes the factors that samples are multiplied by before a transform. The tapered kinds share
 * one cosine sum and differ only in their weights.
 */
#include "analysis/window_function.h"

#include <cmath>
#include <numbers>

namespace torvex {

namespace {

// Sum of cosines a0 - a1 cos(x) + a2 cos(2x) - a3 cos(3x) + a4 cos(4x).
std::vector<double> cosineSum(std::size_t n, std::initializer_list<double> terms) {
    std::vector<double> w(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Dividing by n, not n - 1, makes the window periodic: Hann with n = 4 gives 0, 0.5, 1,
        // 0.5, and the next 0 would open the following period.
        const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
        double sign = 1.0;
        double value = 0.0;
        int k = 0;
        for (double a : terms) {
            value += sign * a * std::cos(k * x);
            sign = -sign;
            ++k;
        }
        w[i] = value;
    }
    return w;
}

} // namespace

std::vector<double> windowCoefficients(WindowFunction window, std::size_t n) {
    switch (window) {
    case WindowFunction::Hann:
        return cosineSum(n, {0.5, 0.5});
    case WindowFunction::BlackmanHarris:
        return cosineSum(n, {0.35875, 0.48829, 0.14128, 0.01168});
    case WindowFunction::FlatTop:
        return cosineSum(n, {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368});
    // Falls out to the plain ones below, as would a value outside the enumeration.
    case WindowFunction::Rectangular:
        break;
    }
    return std::vector<double>(n, 1.0);
}

} // namespace torvex
