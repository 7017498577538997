#pragma once

#include "analysis/step_response.h"

#include <cstddef>
#include <span>
#include <vector>

namespace torvex {

// The step response of a loop estimated from a whole flight instead of one
// clean step: the setpoint and the measured response are cut into
// overlapping windows, each window's impulse response is found by Wiener
// deconvolution, summed into a step response, and the windows are averaged,
// each weighted by how much the setpoint moved in it.
struct FlightStepOptions {
    // Length of one window: six times the response's, as the window's taper
    // smears the response over a share of its length (at 1.5 s a loop of
    // 5 Hz reads its rise 7 % fast, at 3 s within 2 %).
    double windowS = 3.0;
    double shiftS = 0.2;    // between the starts of two windows
    double responseS = 0.5; // length of the estimated step response
    // Noise-to-signal ratio of the deconvolution, as a share of the window's
    // mean input power: larger is smoother and slower, smaller follows noise.
    double regularisation = 1e-3;
    // A window counts when its setpoint's standard deviation reaches this
    // (in the setpoint's unit) and this share of the liveliest window's.
    double minInput = 1.0;
    double minInputShare = 0.2;
};

enum class FlightStepStatus {
    Ok,
    NoSamplePeriod,
    TooFewSamples,  // the stretch is shorter than one window
    NotEnoughInput, // no window in which the setpoint moved enough
};

struct FlightStepEstimate {
    FlightStepStatus status = FlightStepStatus::TooFewSamples;
    double samplePeriod = 0.0;
    // Sample i of the response is at i * samplePeriod after the step: the
    // estimate from all windows, and how far the windows' own estimates
    // stray from it (their weighted standard deviation).
    std::vector<double> mean;
    std::vector<double> spread;
    std::size_t windowsUsed = 0;
    std::size_t windowsTotal = 0;
    // The step meter's figures, measured on the mean as on a unit step at 0.
    StepResponse figures;
};

// The step meter's figures of a unit step response sampled from 0 on.
[[nodiscard]] StepResponse unitStepFigures(std::span<const double> step, double samplePeriod);

[[nodiscard]] FlightStepEstimate estimateFlightStep(std::span<const double> setpoint,
                                                    std::span<const double> response,
                                                    double samplePeriod,
                                                    const FlightStepOptions& options = {});

} // namespace torvex
