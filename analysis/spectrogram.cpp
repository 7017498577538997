/*
 * Turns a curve into columns of decibel levels, placed either by time or by the level of a second
 * curve. Both ways fill gaps first and then share one loop that cuts overlapping segments, removes
 * their mean, windows and transforms them, and passes the amplitudes to a callback. Over time each
 * segment becomes a column at once; against a level the segments' powers are gathered per class
 * and averaged before the conversion to decibels. Output is reset first, so a failed call leaves
 * it empty.
 */
#include "analysis/spectrogram.h"

#include "analysis/real_transform.h"
#include "analysis/sample_gaps.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numeric>

namespace torvex {

namespace {

// Transforms every segment of a stretch and hands each one's amplitudes
// (window gain divided out, one-sided) to `use`.
template <typename Use>
bool forEachSegment(std::span<const double> samples, const SpectrogramOptions& options,
                    std::size_t& segmentLength, Use use) {
    // A stretch shorter than the segment is taken as one shorter segment, cut to an even length
    // for the transform: 101 samples give 100.
    std::size_t length = std::min(options.segment, samples.size());
    length -= length % 2;
    if (length < 8)
        return false;
    // Set before the loop because the callback of spectrogramAgainst reads it while the segments
    // run.
    segmentLength = length;
    const std::size_t hop = std::max<std::size_t>(1, options.hop);
    const std::vector<double> window = windowCoefficients(options.window, length);
    // A sine of amplitude 3 centred on a bin has magnitude 3 * gain / 2 there, so doubling and
    // dividing by gain gives 3 again.
    const double gain = std::accumulate(window.begin(), window.end(), 0.0);
    RealTransform transform;
    std::vector<double> scratch(length);
    std::vector<std::complex<double>> bins;
    std::vector<double> amplitude(length / 2 + 1);
    // Samples left over at the end are dropped: 1000 samples with segment 256 and hop 64 give 12
    // columns, the last starting at 704.
    for (std::size_t start = 0; start + length <= samples.size(); start += hop) {
        const auto segment = samples.subspan(start, length);
        // The segment's own mean goes first, or the window would leak a large offset into the
        // lowest bins.
        const double mean = meanOf(segment);
        for (std::size_t i = 0; i < length; ++i)
            scratch[i] = (segment[i] - mean) * window[i];
        transform.forward(scratch, length, bins);
        for (std::size_t k = 0; k < bins.size(); ++k) {
            // Bin 0 and the Nyquist bin have no negative twin to stand for.
            const double sides = (k == 0 || k == length / 2) ? 1.0 : 2.0;
            amplitude[k] = sides * std::abs(bins[k]) / gain;
        }
        use(start, amplitude);
    }
    return true;
}

// An amplitude of 1 is 0 dB and 0.1 is -20 dB. Zero and NaN both give the floor of -200, so NaN
// among the levels is left to mark empty columns.
float decibels(double amplitude) {
    return amplitude > 0.0 ? static_cast<float>(std::max(20.0 * std::log10(amplitude), -200.0))
                           : -200.0f;
}

bool validPeriod(double p) {
    return p > 0.0 && std::isfinite(p);
}

} // namespace

SpectrogramStatus spectrogramOverTime(std::span<const double> samples, double samplePeriod,
                                      const SpectrogramOptions& options, Spectrogram& out) {
    out = {};
    if (!validPeriod(samplePeriod))
        return SpectrogramStatus::NoSamplePeriod;
    std::vector<double> values;
    if (!fillGaps(samples, values, 8))
        return SpectrogramStatus::TooFewSamples;
    std::size_t length = 0;
    const bool ok = forEachSegment(values, options, length,
                                   [&](std::size_t, const std::vector<double>& amplitude) {
                                       for (double a : amplitude)
                                           out.levels.push_back(decibels(a));
                                       ++out.columns;
                                   });
    if (!ok || out.columns == 0)
        return SpectrogramStatus::TooFewSamples;
    out.bins = length / 2 + 1;
    out.binWidth = 1.0 / (static_cast<double>(length) * samplePeriod);
    out.columnStep = static_cast<double>(std::max<std::size_t>(1, options.hop)) * samplePeriod;
    // A column stands for the middle of its segment: 256 samples at 1 ms put the first at 0.128 s,
    // with bins 3.90625 Hz apart.
    out.firstColumn = static_cast<double>(length) / 2 * samplePeriod;
    return SpectrogramStatus::Ok;
}

SpectrogramStatus spectrogramAgainst(std::span<const double> samples, std::span<const double> by,
                                     double samplePeriod, std::size_t classes,
                                     const SpectrogramOptions& options, Spectrogram& out) {
    out = {};
    if (!validPeriod(samplePeriod))
        return SpectrogramStatus::NoSamplePeriod;
    const std::size_t n = std::min(samples.size(), by.size());
    std::vector<double> values;
    std::vector<double> levels;
    if (classes == 0 || !fillGaps(samples.first(n), values, 8) || !fillGaps(by.first(n), levels, 8))
        return SpectrogramStatus::TooFewSamples;
    const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
    const double low = *lo;
    const double range = *hi - *lo;
    // A constant level would make the class computation below divide by zero, and a range beyond
    // the largest double cannot be split into classes.
    if (!(range > 0.0) || !std::isfinite(range))
        return SpectrogramStatus::NoLevelRange;

    std::vector<std::vector<double>> power(classes);
    std::vector<std::size_t> count(classes, 0);
    std::size_t length = 0;
    const bool ok = forEachSegment(
        values, options, length, [&](std::size_t start, const std::vector<double>& amplitude) {
            const double level = meanOf(std::span(levels).subspan(start, length));
            // The share of the range picks the class: from 0 to 100 in 10 classes, 35 goes to
            // class 3. A level at the very top computes to 10, and the minimum keeps it in class
            // 9.
            const auto c =
                std::min(classes - 1, static_cast<std::size_t>((level - low) / range *
                                                               static_cast<double>(classes)));
            // Allocates on a class's first segment and changes nothing later; a class without
            // segments keeps an empty vector, which the count test below avoids reading.
            power[c].resize(amplitude.size(), 0.0);
            for (std::size_t k = 0; k < amplitude.size(); ++k)
                power[c][k] += amplitude[k] * amplitude[k];
            ++count[c];
        });
    if (!ok)
        return SpectrogramStatus::TooFewSamples;
    out.bins = length / 2 + 1;
    out.columns = classes;
    out.levels.assign(classes * out.bins, std::numeric_limits<float>::quiet_NaN());
    // Power is averaged, not amplitude or decibels: segments of 3 and 4 give sqrt(12.5), about
    // 3.54.
    for (std::size_t c = 0; c < classes; ++c)
        for (std::size_t k = 0; k < out.bins && count[c] > 0; ++k)
            out.levels[c * out.bins + k] =
                decibels(std::sqrt(power[c][k] / static_cast<double>(count[c])));
    out.binWidth = 1.0 / (static_cast<double>(length) * samplePeriod);
    out.columnStep = range / static_cast<double>(classes);
    out.firstColumn = low + out.columnStep / 2;
    return SpectrogramStatus::Ok;
}

// Bin 0 is skipped, so a result of 0 means no peak: comparisons with NaN fail, and an empty column
// ends there. Equal levels keep the lowest bin.
std::size_t strongestBin(const Spectrogram& s, std::size_t column) {
    std::size_t best = 0;
    float strongest = -std::numeric_limits<float>::infinity();
    for (std::size_t k = 1; k < s.bins; ++k) {
        const float v = s.at(column, k);
        if (v > strongest) {
            strongest = v;
            best = k;
        }
    }
    return best;
}

} // namespace torvex
