/*
 * Estimates one-sided spectra averaged over segments of evenly spaced samples, and derives a
 * frequency response and the level within a band from them. Both estimators take the same path:
 * check the period, pass the samples through fillGaps, lay out overlapping segments, transform
 * each one and average the scaled bins. frequencyResponse then works on the cross spectra and
 * bandRms on the power spectrum. Nothing is kept between calls, and an estimate that does not end
 * in Ok leaves its output empty.
 */
#include "analysis/welch.h"

#include "analysis/real_transform.h"
#include "analysis/sample_gaps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

namespace torvex {

namespace {

// The segments' common length (even, for the real transform) and the step
// between their starts; length 0 when the stretch is too short.
struct Segmentation {
    std::size_t length = 0;
    std::size_t hop = 1;
    std::size_t count = 0;
};

// Only whole segments count, so samples after the last one are left out. With 2500 samples, a
// segment of 1024 and an overlap of 0.5, the hop is 512 and the count (2500 - 1024) / 512 + 1 = 3;
// the segments start at 0, 512 and 1024, and the last 452 samples go unused.
Segmentation segmentation(std::size_t samples, const WelchOptions& options) {
    Segmentation s;
    std::size_t length = std::min(options.segment, samples);
    length -= length % 2;
    if (length < kMinWelchSegment)
        return s;
    // The upper limit keeps an overlap near 1 from shrinking the hop to a sample or so and
    // multiplying the transforms: a segment of 1024 advances by at least 51.
    const double overlap = std::clamp(options.overlap, 0.0, 0.95);
    s.length = length;
    s.hop = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(static_cast<double>(length) * (1 - overlap))));
    // length never exceeds samples, so the unsigned difference cannot wrap, and the last segment
    // ends within the samples.
    s.count = (samples - length) / s.hop + 1;
    return s;
}

// Transforms one segment after taking its mean away and applying the window.
void transformSegment(std::span<const double> segment, const std::vector<double>& window,
                      RealTransform& transform, std::vector<double>& scratch,
                      std::vector<std::complex<double>>& bins) {
    // Without this, a large offset would leak through the window into the bins next to 0. It also
    // means that bin 0 does not tell the signal's level.
    const double mean = meanOf(segment);
    scratch.resize(segment.size());
    for (std::size_t i = 0; i < segment.size(); ++i)
        scratch[i] = (segment[i] - mean) * window[i];
    transform.forward(scratch, segment.size(), bins);
}

// One-sided density factor of bin k: every bin but 0 and Nyquist stands for
// its negative twin too.
double sides(std::size_t k, std::size_t length) {
    // Relies on the even length, which puts Nyquist exactly on the last bin: for 1024, bins 0 and
    // 512 count once and 1 to 511 twice.
    return (k == 0 || k == length / 2) ? 1.0 : 2.0;
}

// The sum of the squared coefficients, by which the estimators divide so that the window does not
// change the power they read.
double windowPower(const std::vector<double>& window) {
    return std::inner_product(window.begin(), window.end(), window.begin(), 0.0);
}

// NaN fails the comparison, so it is rejected along with zero, negative and infinite periods.
bool validPeriod(double samplePeriod) {
    return samplePeriod > 0.0 && std::isfinite(samplePeriod);
}

} // namespace

WelchStatus welchPowerSpectrum(std::span<const double> samples, double samplePeriod,
                               const WelchOptions& options, PowerSpectrum& out) {
    out = {};
    if (!validPeriod(samplePeriod))
        return WelchStatus::NoSamplePeriod;
    std::vector<double> values;
    if (!fillGaps(samples, values, kMinWelchSegment))
        return WelchStatus::TooFewSamples;
    const Segmentation seg = segmentation(values.size(), options);
    if (seg.length == 0)
        return WelchStatus::TooFewSamples;

    const std::vector<double> window = windowCoefficients(options.window, seg.length);
    // Makes the squared bins a density: white noise of variance 1 sampled every 0.001 reads about
    // 0.002 per bin, and 0.002 over the 500 up to Nyquist gives the variance back.
    const double scale = samplePeriod / windowPower(window);
    RealTransform transform;
    std::vector<double> scratch;
    std::vector<std::complex<double>> bins;
    out.density.assign(seg.length / 2 + 1, 0.0);
    for (std::size_t s = 0; s < seg.count; ++s) {
        transformSegment(std::span(values).subspan(s * seg.hop, seg.length), window, transform,
                         scratch, bins);
        for (std::size_t k = 0; k < bins.size(); ++k)
            out.density[k] += std::norm(bins[k]) * sides(k, seg.length) * scale;
    }
    for (double& d : out.density)
        d /= static_cast<double>(seg.count);
    out.binWidth = 1.0 / (static_cast<double>(seg.length) * samplePeriod);
    out.segments = seg.count;
    return WelchStatus::Ok;
}

WelchStatus welchCrossSpectra(std::span<const double> input, std::span<const double> output,
                              double samplePeriod, const WelchOptions& options, CrossSpectra& out) {
    out = {};
    if (!validPeriod(samplePeriod))
        return WelchStatus::NoSamplePeriod;
    // Input and output are paired by index, so the longer one loses its tail.
    const std::size_t n = std::min(input.size(), output.size());
    std::vector<double> x;
    std::vector<double> y;
    if (!fillGaps(input.first(n), x, kMinWelchSegment) ||
        !fillGaps(output.first(n), y, kMinWelchSegment))
        return WelchStatus::TooFewSamples;
    // The segments are laid out for n, so x and y must both hold n values here.
    const Segmentation seg = segmentation(n, options);
    if (seg.length == 0)
        return WelchStatus::TooFewSamples;

    const std::vector<double> window = windowCoefficients(options.window, seg.length);
    const double scale = samplePeriod / windowPower(window);
    RealTransform transform;
    std::vector<double> scratch;
    std::vector<std::complex<double>> xBins;
    std::vector<std::complex<double>> yBins;
    const std::size_t bins = seg.length / 2 + 1;
    out.inputPower.assign(bins, 0.0);
    out.outputPower.assign(bins, 0.0);
    out.cross.assign(bins, {});
    for (std::size_t s = 0; s < seg.count; ++s) {
        transformSegment(std::span(x).subspan(s * seg.hop, seg.length), window, transform, scratch,
                         xBins);
        transformSegment(std::span(y).subspan(s * seg.hop, seg.length), window, transform, scratch,
                         yBins);
        for (std::size_t k = 0; k < bins; ++k) {
            const double f = sides(k, seg.length) * scale;
            out.inputPower[k] += std::norm(xBins[k]) * f;
            out.outputPower[k] += std::norm(yBins[k]) * f;
            // Conjugating the input makes the phase that of the output relative to the input, so a
            // lagging output reads negative. The sum stays complex: parts unrelated to the input
            // cancel from segment to segment, which is what lowers the coherence.
            out.cross[k] += std::conj(xBins[k]) * yBins[k] * f;
        }
    }
    const auto count = static_cast<double>(seg.count);
    for (std::size_t k = 0; k < bins; ++k) {
        out.inputPower[k] /= count;
        out.outputPower[k] /= count;
        out.cross[k] /= count;
    }
    out.binWidth = 1.0 / (static_cast<double>(seg.length) * samplePeriod);
    out.segments = seg.count;
    return WelchStatus::Ok;
}

FrequencyResponse frequencyResponse(const CrossSpectra& spectra) {
    FrequencyResponse r;
    r.binWidth = spectra.binWidth;
    r.segments = spectra.segments;
    const std::size_t bins = spectra.cross.size();
    r.gainDb.resize(bins);
    r.phaseDegrees.resize(bins);
    r.coherence.resize(bins);
    double previous = 0.0;
    double turns = 0.0;
    for (std::size_t k = 0; k < bins; ++k) {
        const double pxx = spectra.inputPower[k];
        const double pyy = spectra.outputPower[k];
        const std::complex<double> pxy = spectra.cross[k];
        // Written as a negation so that NaN lands here too. previous and turns stay untouched, so
        // the unwrapping resumes from the last bin that had input power.
        if (!(pxx > 0.0)) {
            r.gainDb[k] = std::numeric_limits<double>::quiet_NaN();
            r.phaseDegrees[k] = std::numeric_limits<double>::quiet_NaN();
            r.coherence[k] = 0.0;
            continue;
        }
        const std::complex<double> h = pxy / pxx;
        const double magnitude = std::abs(h);
        r.gainDb[k] = magnitude > 0.0 ? 20.0 * std::log10(magnitude)
                                      : -std::numeric_limits<double>::infinity();
        double phase = std::arg(h) * 180.0 / std::numbers::pi;
        // Unwrapped against the bin below: a jump of more than half a turn is
        // the phase passing ±180°, not the system's.
        if (k > 0) {
            // After a bin at -170°, an angle of 170° gives a step of 340°; that rounds to one
            // turn, turns becomes -360 and the phase reads -190°.
            const double step = phase + turns - previous;
            turns -= 360.0 * std::round(step / 360.0);
        }
        r.phaseDegrees[k] = phase + turns;
        previous = r.phaseDegrees[k];
        // Rounding can take the ratio just past 1, hence the limit. A single segment gives about 1
        // wherever both powers are positive, so the figure means something only with several.
        r.coherence[k] = pyy > 0.0 ? std::min(1.0, std::norm(pxy) / (pxx * pyy)) : 0.0;
    }
    return r;
}

// Both ends are included, so two bands that meet on a bin's centre both count it, and a band with
// no centre inside gives 0. With bins 0.5 wide and a density of 0.01, 10 to 20 takes 21 bins:
// sqrt(21 * 0.01 * 0.5), about 0.32.
double bandRms(const PowerSpectrum& spectrum, double from, double to) {
    if (from > to)
        std::swap(from, to);
    double power = 0.0;
    for (std::size_t k = 0; k < spectrum.density.size(); ++k) {
        const double f = static_cast<double>(k) * spectrum.binWidth;
        if (f >= from && f <= to)
            power += spectrum.density[k];
    }
    return std::sqrt(power * spectrum.binWidth);
}

} // namespace torvex
