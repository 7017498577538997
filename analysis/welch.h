#pragma once

#include "analysis/window_function.h"

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace torvex {

// Spectra averaged over overlapping segments (Welch's method): less variance
// than one transform of the whole stretch, at the cost of resolution.
struct WelchOptions {
    std::size_t segment = 1024; // samples per segment (shorter stretches use their length)
    double overlap = 0.5;       // share of a segment that the next one repeats
    WindowFunction window = WindowFunction::Hann;
};

enum class WelchStatus { Ok, TooFewSamples, NoSamplePeriod };

inline constexpr std::size_t kMinWelchSegment = 16;

// One-sided power spectral density (units² per frequency unit), so that the
// power of a band is the sum of its bins times binWidth.
struct PowerSpectrum {
    double binWidth = 0.0;
    std::vector<double> density;
    std::size_t segments = 0;
};

// The auto and cross spectra of an input x and an output y, for the
// frequency response and the coherence.
struct CrossSpectra {
    double binWidth = 0.0;
    std::vector<double> inputPower;          // Pxx
    std::vector<double> outputPower;         // Pyy
    std::vector<std::complex<double>> cross; // Pxy = mean of conj(X) Y
    std::size_t segments = 0;
};

// The response y over x at each frequency: gain in dB, phase in degrees
// (unwrapped from 0 Hz up, so a delay reads as a falling line) and the
// coherence (0 … 1: the share of y's power that x explains linearly).
struct FrequencyResponse {
    double binWidth = 0.0;
    std::vector<double> gainDb;
    std::vector<double> phaseDegrees;
    std::vector<double> coherence;
    std::size_t segments = 0;
};

[[nodiscard]] WelchStatus welchPowerSpectrum(std::span<const double> samples, double samplePeriod,
                                             const WelchOptions& options, PowerSpectrum& out);

[[nodiscard]] WelchStatus welchCrossSpectra(std::span<const double> input,
                                            std::span<const double> output, double samplePeriod,
                                            const WelchOptions& options, CrossSpectra& out);

[[nodiscard]] FrequencyResponse frequencyResponse(const CrossSpectra& spectra);

// The root mean square of the part of the signal between two frequencies,
// from the density's bins whose centres lie in [from, to].
[[nodiscard]] double bandRms(const PowerSpectrum& spectrum, double from, double to);

} // namespace torvex
