/*
 * Checks frequency response, power spectrum and spectrograms against signals whose answer can be
 * worked out beforehand. Simulated flights go through the Welch cross spectra into the frequency
 * response, which is compared with the loop's formula; sines, noise, a chirp and a throttle sweep
 * are compared with their known power or frequency. Random input comes from fixed seeds, so a
 * failure can be repeated.
 */
#include "analysis/spectrogram.h"
#include "analysis/welch.h"
#include "tests/analysis/flight_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace torvex {
namespace {

constexpr double kPi = std::numbers::pi;

// The loop's response at f as the samples see it: the setpoint is held from
// one sample to the next, which adds half a sample of delay.
std::complex<double> trueResponse(const sim::RateLoopParams& p, double f, double period) {
    const std::complex<double> s(0, 2 * kPi * f);
    const double w = 2 * kPi * p.naturalHz;
    // Second-order low pass with gain 1 at f = 0. At f = naturalHz the terms s² and w² cancel,
    // leaving 1 / (2 · damping) at -90°: for damping 0.6 that is 0.83, or -1.6 dB.
    const std::complex<double> loop = w * w / (s * s + 2 * p.damping * w * s + w * w);
    // A delay turns the phase and leaves the gain alone: 4 ms plus half of 1 ms at 8 Hz is 360 · 8
    // · 0.0045 = 13° more lag.
    return loop * std::exp(-s * (p.delayS + period / 2));
}

TEST(FrequencyResponse, GainAndPhaseOfAFlownLoopUpToItsBandwidth) {
    sim::RateLoopParams loop;
    loop.naturalHz = 8;
    loop.damping = 0.6;
    loop.delayS = 0.004;
    loop.noise = 2;
    const test::Flight flight = test::fly(loop, 60, 1000, 5);
    CrossSpectra spectra;
    ASSERT_EQ(welchCrossSpectra(flight.setpoint, flight.measured, flight.samplePeriod,
                                {.segment = 2048}, spectra),
              WelchStatus::Ok);
    const FrequencyResponse r = frequencyResponse(spectra);
    // The closed loop's -3 dB point for these figures.
    const double bandwidth = 9.2;
    std::size_t checked = 0;
    for (std::size_t k = 1; k * r.binWidth <= bandwidth; ++k) {
        const double f = static_cast<double>(k) * r.binWidth;
        const std::complex<double> want = trueResponse(loop, f, flight.samplePeriod);
        EXPECT_NEAR(r.gainDb[k], 20 * std::log10(std::abs(want)), 1.0) << f << " Hz";
        EXPECT_NEAR(r.phaseDegrees[k], std::arg(want) * 180 / kPi, 5.0) << f << " Hz";
        EXPECT_GT(r.coherence[k], 0.9) << f << " Hz";
        ++checked;
    }
    // A segment of 2048 samples at 1 ms gives bins of about 0.49 Hz, so 18 of them lie up to 9.2
    // Hz. The count keeps the test from passing when the loop compared nothing.
    EXPECT_GT(checked, 15u);
}

TEST(FrequencyResponse, ThePhaseOfALongDelayFallsOnPastHalfATurn) {
    // 40 ms of pure delay: -360° at 25 Hz, which unwrapping must keep.
    sim::RateLoopParams loop;
    loop.naturalHz = 60;
    loop.damping = 0.7;
    loop.delayS = 0.040;
    loop.noise = 0.5;
    const test::Flight flight = test::fly(loop, 60, 1000, 9);
    CrossSpectra spectra;
    ASSERT_EQ(welchCrossSpectra(flight.setpoint, flight.measured, flight.samplePeriod,
                                {.segment = 2048}, spectra),
              WelchStatus::Ok);
    const FrequencyResponse r = frequencyResponse(spectra);
    const auto k = static_cast<std::size_t>(std::round(12.0 / r.binWidth));
    const double f = static_cast<double>(k) * r.binWidth;
    double want = std::arg(trueResponse(loop, f, flight.samplePeriod)) * 180 / kPi;
    // std::arg has lost the whole turns, so the pure delay's phase tells how many to put back.
    // Near 12.2 Hz arg gives about +165.5° and the delay -178°; the difference rounds to one turn,
    // and want becomes -194.5°.
    want -= 360.0 * std::round((want - (-360.0 * f * (loop.delayS + 0.0005))) / 360.0);
    EXPECT_NEAR(r.phaseDegrees[k], want, 5.0);
    EXPECT_LT(r.phaseDegrees[k], -180.0);
}

TEST(PowerSpectrum, BandRmsOfASineAndOfWhiteNoise) {
    std::mt19937 random(4);
    std::normal_distribution<double> normal(0.0, 3.0);
    std::vector<double> samples;
    for (int i = 0; i < 60000; ++i)
        samples.push_back(10 * std::sin(2 * kPi * 87.5 * i / 1000.0) + normal(random));
    PowerSpectrum psd;
    ASSERT_EQ(welchPowerSpectrum(samples, 0.001, {.segment = 1024}, psd), WelchStatus::Ok);
    // The sine's power is A²/2 whatever the window; the noise adds its
    // share of the band.
    EXPECT_NEAR(bandRms(psd, 80, 95), 10 / std::sqrt(2.0), 0.2);
    // Independent powers add: 10²/2 = 50 for the sine and 3² = 9 for the noise, together 7.68 RMS
    // over the band up to half the sample rate.
    EXPECT_NEAR(bandRms(psd, 0, 500), std::sqrt(50.0 + 9.0), 0.2);
    // Above the sine, white noise leaves 300/500 of its power of 9, which is 5.4, or 2.32 RMS.
    EXPECT_NEAR(bandRms(psd, 200, 500), 3 * std::sqrt(300.0 / 500.0), 0.1);
}

TEST(PowerSpectrum, HostileStretchesAreSaidOrFinite) {
    PowerSpectrum psd;
    EXPECT_EQ(welchPowerSpectrum(std::vector<double>(10, 1.0), 0.001, {}, psd),
              WelchStatus::TooFewSamples);
    EXPECT_EQ(welchPowerSpectrum(std::vector<double>(100, NAN), 0.001, {}, psd),
              WelchStatus::TooFewSamples);
    EXPECT_EQ(welchPowerSpectrum(std::vector<double>(100, 1.0), 0.0, {}, psd),
              WelchStatus::NoSamplePeriod);
    std::vector<double> huge(4000, 0.0);
    // Where the sine exceeds about 0.47 the sum passes the largest double, near 1.8e308, and
    // becomes infinite, so the input holds many infinities besides the one set below.
    for (std::size_t i = 0; i < huge.size(); ++i)
        huge[i] = 1.7e308 * std::sin(0.3 * static_cast<double>(i)) + 1e308;
    huge[1234] = std::numeric_limits<double>::infinity();
    ASSERT_EQ(welchPowerSpectrum(huge, 0.001, {.segment = 512}, psd), WelchStatus::Ok);
    for (double d : psd.density)
        EXPECT_FALSE(std::isnan(d));
    Spectrogram s;
    ASSERT_EQ(spectrogramOverTime(huge, 0.001, {.segment = 256, .hop = 128}, s),
              SpectrogramStatus::Ok);
    for (float level : s.levels)
        EXPECT_FALSE(std::isnan(level));
}

TEST(Spectrogram, FollowsAChirpWithinOneBin) {
    // 10 Hz to 400 Hz in 20 s at 1 kHz.
    const double rate = 1000;
    const double seconds = 20;
    std::vector<double> samples;
    double phase = 0;
    auto frequency = [&](double t) { return 10 + (400 - 10) * t / seconds; };
    for (int i = 0; i < static_cast<int>(rate * seconds); ++i) {
        // The phase is summed step by step because sin(2π · f(t) · t) would sweep twice as fast as
        // f(t).
        phase += 2 * kPi * frequency(i / rate) / rate;
        samples.push_back(std::sin(phase));
    }
    Spectrogram s;
    ASSERT_EQ(spectrogramOverTime(samples, 1 / rate, {.segment = 256, .hop = 128}, s),
              SpectrogramStatus::Ok);
    ASSERT_GT(s.columns, 100u);
    for (std::size_t c = 0; c < s.columns; ++c) {
        const double t = s.firstColumn + static_cast<double>(c) * s.columnStep;
        // Halfway, at 10 s, the chirp is at 205 Hz; with bins of 1000/256 = 3.9 Hz that is bin
        // 52.5.
        const double bin = frequency(t) / s.binWidth;
        EXPECT_NEAR(static_cast<double>(strongestBin(s, c)), bin, 1.0) << "at " << t << " s";
    }
}

TEST(Spectrogram, AgainstThrottleSortsTheNoiseByItsLevel) {
    // Motor noise whose frequency rises with the throttle, the throttle
    // going up and down twice.
    const double rate = 1000;
    std::vector<double> noise;
    std::vector<double> throttle;
    double phase = 0;
    for (int i = 0; i < 40000; ++i) {
        const double level = 0.5 - 0.5 * std::cos(2 * kPi * i / 20000.0); // 0 … 1
        throttle.push_back(level);
        phase += 2 * kPi * (100 + 200 * level) / rate;
        noise.push_back(std::sin(phase));
    }
    Spectrogram s;
    // Ten columns over levels 0 to 1 are 0.1 wide, so the noise moves 20 Hz within a column; that
    // width plus one bin is the tolerance below.
    ASSERT_EQ(spectrogramAgainst(noise, throttle, 1 / rate, 10, {.segment = 256, .hop = 64}, s),
              SpectrogramStatus::Ok);
    ASSERT_EQ(s.columns, 10u);
    for (std::size_t c = 0; c < s.columns; ++c) {
        const double level = s.firstColumn + static_cast<double>(c) * s.columnStep;
        EXPECT_NEAR(static_cast<double>(strongestBin(s, c)) * s.binWidth, 100 + 200 * level,
                    20.0 + s.binWidth)
            << "column " << c;
    }
    Spectrogram flat;
    EXPECT_EQ(
        spectrogramAgainst(noise, std::vector<double>(noise.size(), 0.3), 1 / rate, 10, {}, flat),
        SpectrogramStatus::NoLevelRange);
}

} // namespace
} // namespace torvex
