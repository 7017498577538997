#pragma once

#include "analysis/window_function.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace torvex {

// One-sided amplitude spectrum: amplitude[k] is the amplitude of the sine at
// k * binWidth, so a sine of amplitude A reads about A at its bin whatever the
// window (the window's coherent gain is divided out). Bin 0 is the mean.
struct Spectrum {
    double binWidth = 0.0;
    std::vector<double> amplitude;
    std::size_t sampleCount = 0; // samples that went into the transform
    // A few samples (at most one in a hundred) carry most of the signal's
    // power: the spectrum is theirs, mostly flat, and tells little of the rest.
    bool outliersDominate = false;
};

struct SpectrumPeak {
    double frequency = 0.0; // between bins, from the peak's shape
    double amplitude = 0.0; // of the strongest bin
};

enum class SpectrumStatus { Ok, TooFewSamples, NoSamplePeriod };

// The newest samples beyond this many are left out, so a long visible window
// still costs a few milliseconds.
inline constexpr std::size_t kMaxSpectrumSamples = std::size_t{1} << 18;
inline constexpr std::size_t kMinSpectrumSamples = 8;

// Keeps the transform's plan for the last size, since a live spectrum asks
// for the same size again and again.
class SpectrumAnalyser {
public:
    SpectrumAnalyser();
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    // Samples evenly spaced by samplePeriod (the frequency unit is its
    // inverse). A sample that is not a number repeats the one before it.
    // Any finite samples give finite amplitudes: they are scaled to the
    // single-precision transform's range and back.
    [[nodiscard]] SpectrumStatus compute(std::span<const double> samples, double samplePeriod,
                                         WindowFunction window, Spectrum& out);

private:
    struct Plan;
    std::unique_ptr<Plan> m_plan;
};

// The strongest local maxima above bin 0, strongest first.
[[nodiscard]] std::vector<SpectrumPeak> strongestPeaks(const Spectrum& spectrum, std::size_t count);

// 20 log10(amplitude), with zero shown as a floor instead of minus infinity.
[[nodiscard]] double amplitudeToDecibels(double amplitude);
inline constexpr double kDecibelFloor = -200.0;

} // namespace torvex
