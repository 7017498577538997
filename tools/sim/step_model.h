#pragma once
// A control loop answering a square-wave setpoint with a known response, so
// that the program's step-response measurement has a source whose answers
// are known: a first-order lag (time constant) or a second-order system
// (natural frequency, damping ratio), with a dead time and a gain.

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "tools/sim/flight_model.h"

namespace torvex::sim {

struct StepParams {
    enum class Order { First, Second };
    Order order = Order::First;
    double timeConstantS = 0.02; // first order
    double naturalHz = 10;       // second order
    double damping = 0.5;        // second order, 0 < damping < 1
    double periodS = 2;          // the setpoint is 0 for half of it, then `size`
    double size = 200;
    double delayS = 0;
    double gain = 1;
    double noise = 0; // standard deviation added to the response
};

// "first:TAU_MS" or "second:FREQ_HZ:DAMPING"; nothing when it is neither.
[[nodiscard]] std::optional<StepParams> parseStepModel(std::string_view text);

class StepModel {
public:
    StepModel(const StepParams& params, std::uint32_t seed);

    [[nodiscard]] double setpoint(double t) const;
    // Without the noise: the sum of the responses to every step so far.
    [[nodiscard]] double response(double t) const;
    // The step frame (step_layout.h) at time t, the response with its noise.
    [[nodiscard]] Frame frame(double t);

    // The response to a unit step, t after it (the dead time included).
    [[nodiscard]] double unitResponse(double t) const;

private:
    [[nodiscard]] double level(long long half) const;
    [[nodiscard]] long long halfPeriodIndex(double t) const;

    StepParams m_params;
    double m_horizonS; // a step this long ago has settled beyond float's precision
    std::mt19937 m_random;
};

} // namespace torvex::sim
