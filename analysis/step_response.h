#pragma once

#include <optional>
#include <span>

namespace torvex {

// A curve's samples over a stretch: x rising, y of the same length.
struct CurveSlice {
    std::span<const double> x;
    std::span<const double> y;
};

enum class StepStatus {
    Ok,
    TooFewSamples, // fewer than a few numbers before and after the step
    NoStep,        // the setpoint ends where it began
    NoResponse,    // the response does not move
};

// What a response did after its setpoint stepped, in x units. Durations
// (delay, rise, settling) count from the step; riseFrom, riseTo and peakTime
// are positions on the x axis. What the response never reached is empty.
struct StepResponse {
    StepStatus status = StepStatus::TooFewSamples;

    double stepTime = 0.0; // where the setpoint passes half-way to its new level
    double stepEnd = 0.0;  // the end of the stretch measured: a later step is left out
    double setpointBefore = 0.0;
    double setpointAfter = 0.0;
    double initialValue = 0.0; // the response's mean before the setpoint moves
    double finalValue = 0.0;   // the response's mean over the last tenth
    // The response is flat over the last tenth. Otherwise it is still moving
    // at the end (not settled, or the stretch is too short): the final value,
    // and with it overshoot, settling and error, are not known.
    bool finalValueSteady = true;

    // In order: riseFrom ≤ stepTime + delay ≤ riseTo, each the first time the
    // response reaches its level after reaching the one before.
    std::optional<double> delay;    // to 50 % of the response's change
    std::optional<double> riseFrom; // 10 %
    std::optional<double> riseTo;   // 90 %
    std::optional<double> riseTime; // riseTo - riseFrom, never negative
    double peakTime = 0.0;
    double peakValue = 0.0;
    double overshootPercent = 0.0;      // beyond the final value, of the change
    std::optional<double> settlingTime; // from then on within the band
    double steadyStateError = 0.0;      // setpointAfter - finalValue, both over the last tenth
};

inline constexpr double kSettlingBand = 0.05;
inline constexpr double kFinalValueShare = 0.1;
// Drift over the last tenth, of the change, beyond which the response is still moving.
inline constexpr double kSteadyDrift = kSettlingBand / 2;

// Finds the setpoint's step between its first and last values and measures
// the response against it; when the setpoint steps again later (back, or on),
// the first whole step is measured, up to where the setpoint leaves its new
// level. Samples that are not numbers are skipped.
[[nodiscard]] StepResponse measureStepResponse(CurveSlice setpoint, CurveSlice response);

} // namespace torvex
