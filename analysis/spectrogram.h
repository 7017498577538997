#pragma once

#include "analysis/window_function.h"

#include <cstddef>
#include <span>
#include <vector>

namespace torvex {

// Amplitude spectra of a curve, one column per segment, against time or
// against the level of another curve (throttle, say): how the noise moves.
struct Spectrogram {
    double binWidth = 0.0; // frequency step between rows
    std::size_t bins = 0;  // rows, from 0 Hz up
    std::size_t columns = 0;
    double firstColumn = 0.0; // time (or level) of the first column's centre
    double columnStep = 0.0;  // between two columns' centres
    // Amplitude in dB (20 log10), column after column; NaN where a column
    // against a level has no segment.
    std::vector<float> levels;

    [[nodiscard]] float at(std::size_t column, std::size_t bin) const {
        return levels[column * bins + bin];
    }
};

struct SpectrogramOptions {
    std::size_t segment = 256; // samples per column's transform
    std::size_t hop = 64;      // samples between two segments' starts
    WindowFunction window = WindowFunction::Hann;
};

enum class SpectrogramStatus { Ok, TooFewSamples, NoSamplePeriod, NoLevelRange };

// Columns of one segment each, centred at the segment's middle (time from
// the stretch's first sample).
[[nodiscard]] SpectrogramStatus spectrogramOverTime(std::span<const double> samples,
                                                    double samplePeriod,
                                                    const SpectrogramOptions& options,
                                                    Spectrogram& out);

// `classes` columns over the range of `by`: each segment's power goes to the
// column of by's mean over it, and a column shows the mean of its segments.
[[nodiscard]] SpectrogramStatus
spectrogramAgainst(std::span<const double> samples, std::span<const double> by, double samplePeriod,
                   std::size_t classes, const SpectrogramOptions& options, Spectrogram& out);

// The row of a frequency's strongest bin in one column.
[[nodiscard]] std::size_t strongestBin(const Spectrogram& s, std::size_t column);

} // namespace torvex
