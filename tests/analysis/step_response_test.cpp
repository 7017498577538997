/*
 * Feeds measureStepResponse with setpoint and response curves sampled from known formulas and
 * compares its figures with the exact answers. record() samples a unit-step function into a
 * StepRecord, whose two slices share one x vector and go into the measurement; expectWithin() then
 * checks an optional figure by relative tolerance. Further tests use curves that are noisy, never
 * settle, hold several steps or cannot be measured, where a status or an absent figure may be the
 * answer.
 */
#include "analysis/step_response.h"
#include "tests/support/unit_step_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace torvex {
namespace {

// A setpoint stepping from `from` to `to` at stepAt, and a response that is
// from + (to - from) * gain * unit(t - stepAt), sampled every dt over [0, end].
struct StepRecord {
    std::vector<double> x, setpoint, response;

    // The slice views the record's own vectors, so the record has to outlive it and must not be
    // resized meanwhile.
    CurveSlice setpointSlice() const { return {x, setpoint}; }
    CurveSlice responseSlice() const { return {x, response}; }
};

StepRecord record(const std::function<double(double)>& unit, double stepAt, double end, double dt,
                  double from = 0.0, double to = 1.0, double gain = 1.0) {
    // With stepAt 0.05 and dt 0.004 the quotient is 12.5, so the step lands on sample 13, at
    // 0.052. Taking 1e-9 off keeps a quotient that rounding left just above a whole number from
    // moving the step one sample on.
    StepRecord r;
    // The step falls on the first sample at or after stepAt.
    const double first = std::ceil(stepAt / dt - 1e-9) * dt;
    // Each t comes from i * dt, so rounding does not add up along the record. The half sample of
    // slack keeps the sample at end itself: end 0.4 and dt 0.001 give i = 0 to 400, 401 samples.
    for (int i = 0; i * dt <= end + dt / 2; ++i) {
        const double t = i * dt;
        const bool stepped = t >= first - dt / 2;
        r.x.push_back(t);
        r.setpoint.push_back(stepped ? to : from);
        // unit gets the time since the sample the step fell on, not since stepAt. gain scales the
        // response alone: 100 to -50 with gain 0.9 ends at 100 - 135 = -35.
        r.response.push_back(from + (to - from) * gain * (stepped ? unit(t - first) : 0.0));
    }
    return r;
}

std::function<double(double)> firstOrder(double tau, double deadTime = 0.0) {
    // Without the dead-time branch the exponent would be positive before deadTime and the curve
    // would start below 0. The values are captured by copy, since the function outlives this call.
    return [=](double t) { return t < deadTime ? 0.0 : 1.0 - std::exp(-(t - deadTime) / tau); };
}

std::function<double(double)> secondOrder(double zeta, double omega) {
    return [=](double t) {
        // Needs zeta below 1: at 1 root is 0 and the division fails. At t = 0 the sine of
        // acos(zeta) equals root, so the curve starts at 1 - 1 = 0.
        const double root = std::sqrt(1.0 - zeta * zeta);
        return 1.0 -
               std::exp(-zeta * omega * t) / root * std::sin(omega * root * t + std::acos(zeta));
    };
}

void expectWithin(std::optional<double> measured, double expected, double share, const char* what) {
    // Guards the dereference below. A failed ASSERT leaves only this helper, so the calling test
    // carries on with its next figure.
    ASSERT_TRUE(measured.has_value()) << what;
    EXPECT_NEAR(*measured, expected, std::abs(expected) * share) << what;
}

TEST(StepResponse, FirstOrderMatchesItsTimeConstant) {
    const double tau = 0.020;
    const StepRecord r = record(firstOrder(tau), 0.100, 0.400, 0.001);
    const StepResponse s = measureStepResponse(r.setpointSlice(), r.responseSlice());
    ASSERT_EQ(s.status, StepStatus::Ok);
    EXPECT_NEAR(s.stepTime, 0.100, 1e-9);
    // 1 - exp(-t / tau) passes 10 % at tau ln(10/9) and 90 % at tau ln 10, so the rise takes tau
    // ln 9, 43.9 ms here. Half the step is reached after tau ln 2 = 13.9 ms, and the 5 % band
    // after tau ln 20 = 59.9 ms.
    expectWithin(s.riseTime, tau * std::log(9.0), 0.02, "rise");
    expectWithin(s.delay, tau * std::log(2.0), 0.02, "delay");
    expectWithin(s.settlingTime, tau * std::log(20.0), 0.02, "settling");
    EXPECT_NEAR(s.overshootPercent, 0.0, 0.01);
    EXPECT_NEAR(s.initialValue, 0.0, 1e-9);
    EXPECT_NEAR(s.finalValue, 1.0, 1e-3);
    EXPECT_NEAR(s.steadyStateError, 0.0, 1e-3);
    ASSERT_TRUE(s.riseFrom && s.riseTo);
    // riseFrom and riseTo are places on the x axis, not durations, hence the 0.100. The tolerance
    // is 0.4 ms at 1 ms sampling: the first sample past 10 % is at 0.103, 0.9 ms late, so the
    // crossing has to be interpolated.
    EXPECT_NEAR(*s.riseFrom, 0.100 + tau * std::log(10.0 / 9.0), 0.02 * tau);
    EXPECT_NEAR(*s.riseTo, 0.100 + tau * std::log(10.0), 0.02 * tau);
}

struct KnownCase {
    const char* name;
    std::function<double(double)> unit;
    double end;
    double dt;
};

// Answers from the analytic curve; the measurement samples it coarsely.
TEST(StepResponse, KnownResponsesWithinTwoPercent) {
    const KnownCase cases[] = {
        {"first order", firstOrder(0.020), 0.3, 0.001},
        {"first order, coarse", firstOrder(0.020), 0.3, 0.004},
        {"first order with dead time", firstOrder(0.010, 0.015), 0.2, 0.0005},
        {"second order, zeta 0.3", secondOrder(0.3, 2 * std::numbers::pi * 10), 0.6, 0.0005},
        {"second order, zeta 0.6", secondOrder(0.6, 2 * std::numbers::pi * 25), 0.3, 0.0002},
        {"second order, zeta 0.15", secondOrder(0.15, 2 * std::numbers::pi * 8), 1.5, 0.001},
    };
    for (const KnownCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StepRecord r = record(c.unit, 0.05, c.end, c.dt);
        const testing::UnitStepFigures ref = testing::unitStepFigures(c.unit, c.end - 0.05);
        const StepResponse s = measureStepResponse(r.setpointSlice(), r.responseSlice());
        ASSERT_EQ(s.status, StepStatus::Ok);
        expectWithin(s.riseTime, ref.riseTime, 0.02, "rise");
        expectWithin(s.delay, ref.delay, 0.02, "delay");
        expectWithin(s.settlingTime, ref.settlingTime, 0.02, "settling");
        // A first-order curve has no overshoot, and 2 % of 0 would allow nothing; the floor of 0.1
        // points covers that. At zeta 0.3 the overshoot is 37.2 %, which allows 0.74.
        EXPECT_NEAR(s.overshootPercent, ref.overshootPercent,
                    std::max(0.02 * ref.overshootPercent, 0.1));
    }
}

TEST(StepResponse, SecondOrderOvershootIsTheTextbookOne) {
    const double zeta = 0.3;
    const StepRecord r = record(secondOrder(zeta, 2 * std::numbers::pi * 10), 0.05, 0.8, 0.0005);
    const StepResponse s = measureStepResponse(r.setpointSlice(), r.responseSlice());
    ASSERT_EQ(s.status, StepStatus::Ok);
    const double overshoot =
        100.0 * std::exp(-std::numbers::pi * zeta / std::sqrt(1 - zeta * zeta));
    EXPECT_NEAR(s.overshootPercent, overshoot, 0.02 * overshoot);
    // Half a period of the damped oscillation: 0.05 / 0.954 = 52.4 ms after the step. The measured
    // peakTime is a place on the x axis, so stepTime comes off first, and one sample of error is
    // allowed.
    const double peakTime =
        std::numbers::pi / (2 * std::numbers::pi * 10 * std::sqrt(1 - zeta * zeta));
    EXPECT_NEAR(s.peakTime - s.stepTime, peakTime, 0.0005);
    EXPECT_NEAR(s.peakValue, 1.0 + overshoot / 100.0, 0.01);
}

// Down steps, offsets and a response that falls short of the setpoint.
TEST(StepResponse, DownStepWithOffsetAndSteadyStateError) {
    const double tau = 5.0; // x in milliseconds this time
    const StepRecord r = record(firstOrder(tau), 30.0, 120.0, 0.5, 100.0, -50.0, 0.9);
    const StepResponse s = measureStepResponse(r.setpointSlice(), r.responseSlice());
    ASSERT_EQ(s.status, StepStatus::Ok);
    EXPECT_DOUBLE_EQ(s.setpointBefore, 100.0);
    EXPECT_DOUBLE_EQ(s.setpointAfter, -50.0);
    EXPECT_NEAR(s.initialValue, 100.0, 1e-9);
    EXPECT_NEAR(s.finalValue, -35.0, 0.01);
    // The error is setpoint minus final value, -50 - (-35) = -15, and keeps its sign on a down
    // step.
    EXPECT_NEAR(s.steadyStateError, -15.0, 0.01);
    expectWithin(s.riseTime, tau * std::log(9.0), 0.02, "rise");
    expectWithin(s.settlingTime, tau * std::log(20.0), 0.02, "settling");
    EXPECT_NEAR(s.overshootPercent, 0.0, 0.01);
}

TEST(StepResponse, NoiseAndMissingNumbers) {
    const double tau = 0.020;
    StepRecord r = record(firstOrder(tau), 0.100, 0.500, 0.0005);
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, 0.005);
    for (double& y : r.response)
        y += noise(random);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 7; i < r.response.size(); i += 97)
        r.response[i] = nan;
    // A NaN compares unequal to everything, so taken as a setpoint value it would look like a step
    // here, at 0.0015 instead of 0.100.
    r.setpoint[3] = nan;
    const StepResponse s = measureStepResponse(r.setpointSlice(), r.responseSlice());
    ASSERT_EQ(s.status, StepStatus::Ok);
    expectWithin(s.riseTime, tau * std::log(9.0), 0.05, "rise");
    // Wider than the rise because the curve is nearly flat where it enters the band: its slope
    // there is 0.05 / tau = 2.5 per second, so noise of 0.005 moves the crossing by 2 ms out of
    // 60.
    expectWithin(s.settlingTime, tau * std::log(20.0), 0.15, "settling");
    EXPECT_NEAR(s.finalValue, 1.0, 0.005);
    EXPECT_LT(s.overshootPercent, 3.0);
}

TEST(StepResponse, StretchThatStartsOnTheStep) {
    const double tau = 0.020;
    StepRecord r = record(firstOrder(tau), 0.0, 0.3, 0.001);
    const StepResponse s = measureStepResponse(r.setpointSlice(), r.responseSlice());
    ASSERT_EQ(s.status, StepStatus::NoStep); // the setpoint never changes inside it

    // With the response still at rest on the first sample, the step is
    // found from the setpoint's first sample before it.
    r = record(firstOrder(tau), 0.001, 0.3, 0.001);
    const StepResponse t = measureStepResponse(r.setpointSlice(), r.responseSlice());
    ASSERT_EQ(t.status, StepStatus::Ok);
    expectWithin(t.riseTime, tau * std::log(9.0), 0.02, "rise");
}

TEST(StepResponse, ResponseThatNeverSettles) {
    // Undamped ringing: the last tenth's mean is near 1, the band never holds.
    const StepRecord r = record(
        [](double t) { return 1.0 - std::cos(2 * std::numbers::pi * 5 * t); }, 0.05, 1.05, 0.001);
    // The swing runs from 0 to 2 with a 0.2 s period. The half period from 0.9 to 1.0 s after the
    // step has a mean of 1, so the peak of 2 is 100 % over the final value, and the settling time
    // stays empty while the status is still Ok.
    const StepResponse s = measureStepResponse(r.setpointSlice(), r.responseSlice());
    ASSERT_EQ(s.status, StepStatus::Ok);
    EXPECT_FALSE(s.settlingTime.has_value());
    EXPECT_NEAR(s.overshootPercent, 100.0, 5.0);
}

TEST(StepResponse, WhatCannotBeMeasured) {
    const StepRecord good = record(firstOrder(0.02), 0.1, 0.3, 0.001);
    const std::vector<double> flat(good.x.size(), 0.5);
    std::vector<double> pulse(good.x.size(), 0.0);
    // Two changes, but the level at the end is the one at the start, so there is no net step to
    // measure.
    for (std::size_t i = 50; i < 100; ++i)
        pulse[i] = 1.0;
    const std::vector<double> nans(good.x.size(), std::numeric_limits<double>::quiet_NaN());
    const std::vector<double> three(good.x.begin(), good.x.begin() + 3);

    struct Case {
        const char* name;
        CurveSlice setpoint;
        CurveSlice response;
        StepStatus expected;
    };
    // A slice only views its numbers: they must outlive the table.
    const std::vector<double> oneShort(good.x.size() - 1, 0.0);
    const Case cases[] = {
        {"empty", {}, {}, StepStatus::TooFewSamples},
        {"three samples", {three, three}, {three, three}, StepStatus::TooFewSamples},
        {"setpoint all NaN", {good.x, nans}, good.responseSlice(), StepStatus::TooFewSamples},
        {"response all NaN", good.setpointSlice(), {good.x, nans}, StepStatus::TooFewSamples},
        {"flat setpoint", {good.x, flat}, good.responseSlice(), StepStatus::NoStep},
        {"setpoint comes back", {good.x, pulse}, good.responseSlice(), StepStatus::NoStep},
        {"flat response", good.setpointSlice(), {good.x, flat}, StepStatus::NoResponse},
        {"step at the very end", {good.x, oneShort}, good.responseSlice(), StepStatus::NoStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(measureStepResponse(c.setpoint, c.response).status, c.expected);
    }

    // A step two samples before the end leaves too little to measure.
    std::vector<double> late(good.x.size(), 0.0);
    late[late.size() - 2] = late.back() = 1.0;
    EXPECT_EQ(measureStepResponse({good.x, late}, good.responseSlice()).status,
              StepStatus::TooFewSamples);
}

// Figures that cannot be: crossings out of order, a negative rise, an error
// where both curves end at the same level, a response still rising called
// settled, a stretch of three steps measured as one.
TEST(StepResponse, FiguresThatCannotBeAreNeverGiven) {
    // The setpoint ramps over two samples while the response jumps past it.
    std::vector<double> x, sp, rp;
    // On straight lines between samples the response passes 10 % at 4.5, 50 % at 5.4 and 90 % at
    // 5.93, all while the setpoint is still climbing, so a step time placed late could put the
    // crossings out of order.
    const double setpoints[] = {0, 0, 0, 0, 0, 45, 60};
    const double responses[] = {0, 0, 0, 0, 0, 20, 95};
    for (int i = 0; i < 40; ++i) {
        x.push_back(i);
        sp.push_back(i < 7 ? setpoints[i] : 100);
        rp.push_back(i < 7 ? responses[i] : 100);
    }
    const StepResponse ramp = measureStepResponse({x, sp}, {x, rp});
    ASSERT_EQ(ramp.status, StepStatus::Ok);
    ASSERT_TRUE(ramp.riseFrom && ramp.delay && ramp.riseTo && ramp.riseTime);
    EXPECT_LE(*ramp.riseFrom, ramp.stepTime + *ramp.delay);
    EXPECT_LE(ramp.stepTime + *ramp.delay, *ramp.riseTo);
    EXPECT_GE(*ramp.riseTime, 0.0);
    EXPECT_NEAR(*ramp.riseTo, 5 + 0.7 / 0.75, 1e-9); // 90 % between the samples at 5 and 6
    EXPECT_DOUBLE_EQ(ramp.setpointAfter, 100.0);
    EXPECT_DOUBLE_EQ(ramp.steadyStateError, 0.0);

    // B 78 ms after a step with τ = 50 ms: the response is still rising.
    const StepRecord rising = record(firstOrder(0.050), 0.020, 0.098, 0.001);
    const StepResponse early = measureStepResponse(rising.setpointSlice(), rising.responseSlice());
    // 78 ms are 1.56 time constants, so the response has reached only 79 %. The measurement still
    // succeeds; the doubt shows in finalValueSteady and in the absent settling time.
    ASSERT_EQ(early.status, StepStatus::Ok);
    EXPECT_FALSE(early.finalValueSteady);
    EXPECT_FALSE(early.settlingTime);
    // The same response over a long enough stretch settles.
    const StepRecord longer = record(firstOrder(0.050), 0.020, 0.600, 0.001);
    const StepResponse settled =
        measureStepResponse(longer.setpointSlice(), longer.responseSlice());
    EXPECT_TRUE(settled.finalValueSteady);
    expectWithin(settled.settlingTime, 0.050 * std::log(20.0), 0.02, "settling");

    // Up, down and up again: the first whole step is measured, up to where
    // the setpoint leaves its new level.
    StepRecord three = record(firstOrder(0.010), 0.050, 0.400, 0.001);
    // Each piece starts within about exp(-10) of where the one before ended, since 0.100 s are ten
    // time constants, so the response has no jump at 0.150 or 0.250.
    for (std::size_t i = 0; i < three.x.size(); ++i) {
        const double t = three.x[i];
        if (t >= 0.150 && t < 0.250) {
            three.setpoint[i] = 0.0;
            three.response[i] = std::exp(-(t - 0.150) / 0.010);
        } else if (t >= 0.250) {
            three.setpoint[i] = 1.0;
            three.response[i] = 1.0 - std::exp(-(t - 0.250) / 0.010);
        }
    }
    const StepResponse first = measureStepResponse(three.setpointSlice(), three.responseSlice());
    ASSERT_EQ(first.status, StepStatus::Ok);
    EXPECT_NEAR(first.stepTime, 0.050, 1e-9);
    EXPECT_LT(first.stepEnd, 0.150);
    EXPECT_NEAR(first.overshootPercent, 0.0, 0.01);
    EXPECT_NEAR(first.steadyStateError, 0.0, 1e-3);
    expectWithin(first.riseTime, 0.010 * std::log(9.0), 0.05, "rise");
}

} // namespace
} // namespace torvex
