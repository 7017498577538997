/*
 * Checks the step response estimated from a flight against that of the very loop that was flown. A
 * loop case is flown for a minute, the estimate is made from setpoint and measured rate, and its
 * curve and figures are compared with the loop's own unit step. Further tests feed constant,
 * short, gapped and enormous curves, where either a refusing status or a finite estimate is
 * expected.
 */
#include "analysis/flight_step.h"
#include "tests/analysis/flight_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace torvex {
namespace {

struct LoopCase {
    const char* name;
    sim::RateLoopParams loop;
};

sim::RateLoopParams secondOrder(double hz, double damping, double delayMs, double noise) {
    sim::RateLoopParams p;
    p.order = sim::RateLoopParams::Order::Second;
    p.naturalHz = hz;
    p.damping = damping;
    p.delayS = delayMs / 1000;
    p.noise = noise;
    return p;
}

sim::RateLoopParams firstOrder(double tauMs, double delayMs, double noise) {
    sim::RateLoopParams p;
    p.order = sim::RateLoopParams::Order::First;
    p.timeConstantS = tauMs / 1000;
    p.delayS = delayMs / 1000;
    p.noise = noise;
    return p;
}

// Asks the loop for its response at given times without flying it. Taking the estimate's length
// and period makes entry i of both curves the same moment.
std::vector<double> trueStep(const sim::RateLoopParams& loop, std::size_t n, double period) {
    const sim::RateLoop truth(loop, 0);
    std::vector<double> step(n);
    for (std::size_t i = 0; i < n; ++i)
        step[i] = truth.unitStep(static_cast<double>(i) * period);
    return step;
}

// The tolerance is 5 % of the true value, so a time of 40 ms may be off by 2 ms. A figure missing
// on either side fails, and the ASSERT leaves just this helper: the caller goes on to its next
// figure.
void expectClose(std::optional<double> estimate, std::optional<double> truth, const char* what) {
    ASSERT_TRUE(truth.has_value()) << what;
    ASSERT_TRUE(estimate.has_value()) << what;
    EXPECT_NEAR(*estimate, *truth, 0.05 * *truth) << what;
}

class FlightStepAccuracy : public testing::TestWithParam<LoopCase> {};

// A minute of stick input at 1 kHz through a loop of known response, with
// measurement noise: the estimate is the loop's step response within 3 % of
// its final value (RMS over its length), and its figures within 5 %.
TEST_P(FlightStepAccuracy, TheEstimateIsTheLoopsTrueStepResponse) {
    const sim::RateLoopParams loop = GetParam().loop;
    const test::Flight flight = test::fly(loop, 60, 1000, 7);
    const FlightStepEstimate e =
        estimateFlightStep(flight.setpoint, flight.measured, flight.samplePeriod);
    ASSERT_EQ(e.status, FlightStepStatus::Ok);
    EXPECT_GT(e.windowsUsed, e.windowsTotal / 2);
    const std::vector<double> truth = trueStep(loop, e.mean.size(), e.samplePeriod);

    double squares = 0;
    for (std::size_t i = 0; i < e.mean.size(); ++i)
        squares += (e.mean[i] - truth[i]) * (e.mean[i] - truth[i]);
    EXPECT_LT(std::sqrt(squares / static_cast<double>(e.mean.size())), 0.03);

    const StepResponse want = unitStepFigures(truth, e.samplePeriod);
    const StepResponse got = e.figures;
    ASSERT_EQ(got.status, StepStatus::Ok);
    expectClose(got.riseTime, want.riseTime, "rise 10-90 %");
    expectClose(got.delay, want.delay, "delay to 50 %");
    expectClose(got.riseFrom, want.riseFrom, "time to 10 %");
    expectClose(got.settlingTime, want.settlingTime, "settling ±5 %");
    // The overshoot is a share of the step already: within 5 % of the step.
    EXPECT_NEAR(got.overshootPercent, want.overshootPercent, 5.0);
    EXPECT_NEAR(got.finalValue, 1.0, 0.05);
}

// For the first-order case, 20 ms after an 8 ms delay, the rise from 10 to 90 % takes 20 · ln 9 =
// 44 ms, and 50 % is reached at 8 + 20 · ln 2 = 22 ms. The names become part of the test names, so
// they have to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Loops, FlightStepAccuracy,
    testing::Values(LoopCase{"SecondOrder8HzDamped", secondOrder(8, 0.6, 4, 2)},
                    LoopCase{"SecondOrder15HzRinging", secondOrder(15, 0.3, 2, 2)},
                    LoopCase{"FirstOrder20ms", firstOrder(20, 8, 2)},
                    LoopCase{"SecondOrder5HzSlowAndNoisy", secondOrder(5, 0.8, 10, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlightStep, AStretchWithoutStickInputSaysSoInsteadOfDrawingNoise) {
    test::Flight flight = test::fly(secondOrder(8, 0.6, 4, 2), 10, 1000, 3);
    // The stick held still: the setpoint is a constant, the rate only noise.
    for (double& v : flight.setpoint)
        v = 12.0;
    const FlightStepEstimate e =
        estimateFlightStep(flight.setpoint, flight.measured, flight.samplePeriod);
    EXPECT_EQ(e.status, FlightStepStatus::NotEnoughInput);
    EXPECT_TRUE(e.mean.empty());
    // Windows were still counted, so the refusal comes from their lack of input and not from the
    // stretch's length.
    EXPECT_GT(e.windowsTotal, 0u);
}

TEST(FlightStep, TooShortOrWithoutAPeriodIsSaid) {
    const test::Flight flight = test::fly(secondOrder(8, 0.6, 4, 2), 1.0, 1000, 3);
    EXPECT_EQ(estimateFlightStep(flight.setpoint, flight.measured, flight.samplePeriod).status,
              FlightStepStatus::TooFewSamples);
    // The flight is too short as well, so a bad period is reported ahead of the length.
    EXPECT_EQ(estimateFlightStep(flight.setpoint, flight.measured, 0.0).status,
              FlightStepStatus::NoSamplePeriod);
    EXPECT_EQ(estimateFlightStep(flight.setpoint, flight.measured, NAN).status,
              FlightStepStatus::NoSamplePeriod);
}

TEST(FlightStep, GapsInTheCurvesAreHeldNotSpread) {
    test::Flight flight = test::fly(secondOrder(8, 0.6, 4, 2), 30, 1000, 11);
    // Puts 30 gaps of one sample, 997 apart, into 30000 samples. A single NaN makes any sum it
    // enters NaN, so the estimate has to bridge them.
    for (std::size_t i = 500; i < flight.measured.size(); i += 997)
        flight.measured[i] = NAN;
    const FlightStepEstimate e =
        estimateFlightStep(flight.setpoint, flight.measured, flight.samplePeriod);
    ASSERT_EQ(e.status, FlightStepStatus::Ok);
    for (double v : e.mean)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_NEAR(e.mean.back(), 1.0, 0.05);
}

TEST(FlightStep, SetpointsNearTheLargestDoubleGiveAFiniteEstimate) {
    test::Flight flight = test::fly(secondOrder(8, 0.6, 4, 2), 10, 1000, 5);
    // Both curves get the same factor, so their ratio and the final value of 1 stay as they were,
    // while squares of numbers near 1e307 would overflow a double.
    for (double& v : flight.setpoint)
        v *= 1e305;
    for (double& v : flight.measured)
        v *= 1e305;
    const FlightStepEstimate e =
        estimateFlightStep(flight.setpoint, flight.measured, flight.samplePeriod);
    ASSERT_EQ(e.status, FlightStepStatus::Ok);
    for (std::size_t i = 0; i < e.mean.size(); ++i) {
        ASSERT_TRUE(std::isfinite(e.mean[i])) << i;
        ASSERT_TRUE(std::isfinite(e.spread[i])) << i;
    }
    EXPECT_NEAR(e.mean.back(), 1.0, 0.05);
}

} // namespace
} // namespace torvex
