/*
 * Checks the amplitude spectrum and its peak search on sines of known frequency, amplitude and
 * offset. Samples go through the analyser with a chosen window, and the resulting spectrum is
 * handed to the peak search, whose strongest entries must match the sines put in. The remaining
 * tests cover refused input, bridged gaps, the limit on the sample count, the decibel floor and
 * values beyond single precision. Several tests reuse one analyser across lengths or windows, so
 * its results must not depend on the call before.
 */
#include "analysis/spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace torvex {
namespace {

constexpr double kPeriod = 0.002; // one sample every 2 ms

std::vector<double> sine(std::size_t n, double frequency, double amplitude, double offset = 0.0,
                         double phase = 0.3) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = offset + amplitude * std::sin(2.0 * std::numbers::pi * frequency *
                                                 static_cast<double>(i) * kPeriod +
                                             phase);
    return v;
}

struct SineCase {
    WindowFunction window;
    std::size_t samples;
    double bins; // the sine's frequency in bins of the transform
    // A share of the amplitude, not an absolute error: 0.16 of 2.5 allows 0.4.
    double amplitudeTolerance;
};

// One analyser for every case, so a plan or window kept from the case before
// must not leak into the next.
TEST(Spectrum, SineShowsItsFrequencyAndAmplitude) {
    // Hann's 0.16 follows from its loss halfway between bins, where the peak falls to 8/(3π) =
    // 0.849 of the amplitude, 15 % short.
    const SineCase cases[] = {
        {WindowFunction::Rectangular, 4096, 37.0, 0.01},
        {WindowFunction::Hann, 4096, 37.0, 0.01},
        {WindowFunction::BlackmanHarris, 4096, 37.0, 0.01},
        {WindowFunction::FlatTop, 4096, 37.0, 0.01},
        {WindowFunction::Hann, 65536, 1200.0, 0.01},
        // Between two bins only the flat top keeps the amplitude; the others
        // lose up to a few tenths, yet the peak stays on the right bin.
        {WindowFunction::FlatTop, 4096, 37.5, 0.01},
        {WindowFunction::FlatTop, 4096, 80.3, 0.01},
        {WindowFunction::Hann, 4096, 37.5, 0.16},
        {WindowFunction::BlackmanHarris, 4096, 37.5, 0.20},
        // A length that is no power of two is padded with zeros.
        {WindowFunction::FlatTop, 1001, 20.0, 0.01},
        {WindowFunction::Hann, 777, 9.25, 0.16},
    };
    SpectrumAnalyser analyser;
    for (const SineCase& c : cases) {
        SCOPED_TRACE("window " + std::to_string(static_cast<int>(c.window)) +
                     " n=" + std::to_string(c.samples) + " bins=" + std::to_string(c.bins));
        // The transform may be longer than the samples: frequency in its bins.
        Spectrum probe;
        // Run for the bin width alone. 4096 samples of 2 ms give 1 / 8.192 s = 0.122 Hz, so 37
        // bins are 4.52 Hz.
        ASSERT_EQ(analyser.compute(sine(c.samples, 1.0, 1.0), kPeriod, c.window, probe),
                  SpectrumStatus::Ok);
        const double frequency = c.bins * probe.binWidth;
        const double amplitude = 2.5;

        Spectrum spectrum;
        ASSERT_EQ(analyser.compute(sine(c.samples, frequency, amplitude, 1.25), kPeriod, c.window,
                                   spectrum),
                  SpectrumStatus::Ok);
        EXPECT_EQ(spectrum.sampleCount, c.samples);
        // Bin 0 is the mean, off by what a part cycle adds.
        const double cycles = frequency * kPeriod * static_cast<double>(c.samples);
        // With 4096 samples and 37 bins the sine makes 37 cycles, and the mean may be off by 2.5 /
        // 37 = 0.07.
        EXPECT_NEAR(spectrum.amplitude[0], 1.25, amplitude / cycles);

        const auto peaks = strongestPeaks(spectrum, 3);
        ASSERT_FALSE(peaks.empty());
        EXPECT_NEAR(peaks[0].frequency, frequency, spectrum.binWidth);
        EXPECT_NEAR(peaks[0].amplitude, amplitude, amplitude * c.amplitudeTolerance);
        // The tolerance above makes room for losses between bins; upwards even the wide cases get
        // 1 %.
        EXPECT_LE(peaks[0].amplitude, amplitude * 1.01);
    }
}

TEST(Spectrum, PeakFrequencyIsPlacedBetweenBins) {
    SpectrumAnalyser analyser;
    Spectrum probe;
    ASSERT_EQ(analyser.compute(sine(4096, 1.0, 1.0), kPeriod, WindowFunction::Hann, probe),
              SpectrumStatus::Ok);
    // Taking the strongest bin's own frequency would miss 50.25 by a quarter of a bin, so the 0.1
    // below needs a position worked out between bins.
    for (double bins : {50.0, 50.25, 50.5, 50.75}) {
        Spectrum spectrum;
        const double frequency = bins * probe.binWidth;
        ASSERT_EQ(
            analyser.compute(sine(4096, frequency, 1.0), kPeriod, WindowFunction::Hann, spectrum),
            SpectrumStatus::Ok);
        const auto peaks = strongestPeaks(spectrum, 1);
        ASSERT_EQ(peaks.size(), 1u);
        EXPECT_NEAR(peaks[0].frequency, frequency, 0.1 * spectrum.binWidth) << bins;
    }
}

TEST(Spectrum, StrongestPeaksComeFirstAndNoiseDoesNotHideThem) {
    std::vector<double> v = sine(8192, 40.0, 1.0);
    const std::vector<double> second = sine(8192, 115.0, 0.4, 0.0, 1.1);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.5);
    // In the samples the noise, with a deviation of 0.5, outweighs the second sine, but it spreads
    // over thousands of bins: roughly 0.5 · 2 / √8192 = 0.011 in a bin, before the window raises
    // it a little.
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] += second[i] + noise(random);

    SpectrumAnalyser analyser;
    Spectrum spectrum;
    ASSERT_EQ(analyser.compute(v, kPeriod, WindowFunction::Hann, spectrum), SpectrumStatus::Ok);
    const auto peaks = strongestPeaks(spectrum, 5);
    // The noise has enough small maxima to fill the places the two sines leave; those must stay
    // far below the sines.
    ASSERT_EQ(peaks.size(), 5u);
    EXPECT_NEAR(peaks[0].frequency, 40.0, spectrum.binWidth);
    EXPECT_NEAR(peaks[1].frequency, 115.0, spectrum.binWidth);
    EXPECT_NEAR(peaks[0].amplitude, 1.0, 0.15);
    EXPECT_NEAR(peaks[1].amplitude, 0.4, 0.1);
    for (std::size_t i = 2; i < peaks.size(); ++i)
        EXPECT_LT(peaks[i].amplitude, 0.2);
}

TEST(Spectrum, NumbersMissingHereAndThereAreBridged) {
    std::vector<double> v = sine(4096, 60.0, 2.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first sample has no earlier neighbour to be bridged from, and the infinity further on
    // has to be bridged like a NaN.
    v[0] = nan;
    v[100] = nan;
    v[2000] = std::numeric_limits<double>::infinity();
    SpectrumAnalyser analyser;
    Spectrum spectrum;
    ASSERT_EQ(analyser.compute(v, kPeriod, WindowFunction::Hann, spectrum), SpectrumStatus::Ok);
    // One NaN taken into the transform would reach every bin, so the whole spectrum is checked.
    for (double a : spectrum.amplitude)
        ASSERT_TRUE(std::isfinite(a));
    const auto peaks = strongestPeaks(spectrum, 1);
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_NEAR(peaks[0].frequency, 60.0, spectrum.binWidth);
}

TEST(Spectrum, EdgeCases) {
    SpectrumAnalyser analyser;
    Spectrum spectrum;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    EXPECT_EQ(analyser.compute({}, kPeriod, WindowFunction::Hann, spectrum),
              SpectrumStatus::TooFewSamples);
    EXPECT_EQ(analyser.compute(sine(kMinSpectrumSamples - 1, 10.0, 1.0), kPeriod,
                               WindowFunction::Hann, spectrum),
              SpectrumStatus::TooFewSamples);
    EXPECT_TRUE(spectrum.amplitude.empty());
    EXPECT_EQ(
        analyser.compute(std::vector<double>(100, nan), kPeriod, WindowFunction::Hann, spectrum),
        SpectrumStatus::TooFewSamples);
    // A period has to be positive and finite. NaN would slip through a plain period <= 0 test, as
    // comparisons with it are false.
    for (double period : {0.0, -1.0, nan, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(analyser.compute(sine(100, 10.0, 1.0), period, WindowFunction::Hann, spectrum),
                  SpectrumStatus::NoSamplePeriod);

    // A flat signal: its level in bin 0, nothing else, and no peak.
    ASSERT_EQ(
        analyser.compute(std::vector<double>(1000, -3.0), kPeriod, WindowFunction::Hann, spectrum),
        SpectrumStatus::Ok);
    // Amplitudes are magnitudes, so a level of -3 shows as 3.
    EXPECT_DOUBLE_EQ(spectrum.amplitude[0], 3.0);
    // A constant padded with zeros would leak into the bins next to 0 if it were transformed as it
    // is, so the level has to be taken out before.
    for (std::size_t k = 1; k < spectrum.amplitude.size(); ++k)
        ASSERT_NEAR(spectrum.amplitude[k], 0.0, 1e-6);
    EXPECT_TRUE(strongestPeaks(spectrum, 5).empty());
}

TEST(Spectrum, OnlyTheNewestSamplesBeyondTheLimitAreUsed) {
    // An old stretch at 50 Hz, the newest samples at 150 Hz: only 150 shows.
    std::vector<double> v = sine(kMaxSpectrumSamples + 50000, 50.0, 1.0);
    const std::vector<double> newest = sine(kMaxSpectrumSamples, 150.0, 1.0);
    // Overwrites the tail, leaving 50000 samples of 50 Hz ahead of exactly as many new ones as the
    // analyser may use.
    std::copy(newest.begin(), newest.end(), v.end() - static_cast<std::ptrdiff_t>(newest.size()));
    SpectrumAnalyser analyser;
    Spectrum spectrum;
    ASSERT_EQ(analyser.compute(v, kPeriod, WindowFunction::Hann, spectrum), SpectrumStatus::Ok);
    EXPECT_EQ(spectrum.sampleCount, kMaxSpectrumSamples);
    const auto peaks = strongestPeaks(spectrum, 2);
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_NEAR(peaks[0].frequency, 150.0, spectrum.binWidth);
    EXPECT_LT(peaks[1].amplitude, 0.01);
}

TEST(Spectrum, Decibels) {
    EXPECT_DOUBLE_EQ(amplitudeToDecibels(1.0), 0.0);
    EXPECT_NEAR(amplitudeToDecibels(0.1), -20.0, 1e-12);
    EXPECT_NEAR(amplitudeToDecibels(10.0), 20.0, 1e-12);
    // The logarithm of 0 is minus infinity and that of NaN is NaN; both have to come out as the
    // finite floor value.
    EXPECT_EQ(amplitudeToDecibels(0.0), kDecibelFloor);
    EXPECT_EQ(amplitudeToDecibels(std::numeric_limits<double>::quiet_NaN()), kDecibelFloor);
}

// Single precision must not overflow: any finite samples give finite
// amplitudes, and a few outliers that carry the power are told.
TEST(Spectrum, HugeOutliersGiveFiniteAmplitudesAndAreTold) {
    SpectrumAnalyser analyser;
    for (const WindowFunction window : {WindowFunction::Rectangular, WindowFunction::Hann}) {
        Spectrum plain;
        ASSERT_EQ(analyser.compute(sine(2000, 10.0, 1000.0), kPeriod, window, plain),
                  SpectrumStatus::Ok);
        EXPECT_FALSE(plain.outliersDominate);
        // The first value still fits a float, whose largest is about 3.403e38, but its square does
        // not; the others exceed a float altogether, up to the largest double.
        for (const double outlier :
             {3.4e38, 1.02e41, -1.7e308, std::numeric_limits<double>::max()}) {
            SCOPED_TRACE(outlier);
            std::vector<double> samples = sine(2000, 10.0, 1000.0);
            // At 700 of 2000 the Hann window is about 0.79, so the outlier keeps its weight; near
            // the ends it would be faded out.
            samples[700] = outlier;
            Spectrum spectrum;
            ASSERT_EQ(analyser.compute(samples, kPeriod, window, spectrum), SpectrumStatus::Ok);
            for (const double a : spectrum.amplitude)
                ASSERT_TRUE(std::isfinite(a));
            EXPECT_TRUE(spectrum.outliersDominate);
            const std::vector<SpectrumPeak> peaks = strongestPeaks(spectrum, 1);
            ASSERT_EQ(peaks.size(), 1u);
            // The peak search computes further from the amplitudes, so finite bins alone do not
            // prove a finite peak.
            EXPECT_TRUE(std::isfinite(peaks[0].amplitude) && std::isfinite(peaks[0].frequency));
        }
    }
}

} // namespace
} // namespace torvex
