#pragma once
// A quadcopter's three rate loops flown by a pilot's sticks: each axis is a
// RateLoop of known response, with the throttle moving slowly and the
// motors' noise line rising with it, so that the estimates from a flight
// have a source whose answers are known.

#include <array>
#include <cstdint>
#include <random>

#include "tools/sim/flight_model.h"
#include "tools/sim/rate_loop.h"

namespace torvex::sim {

struct LoopModelParams {
    RateLoopParams loop;    // the same response on the three axes
    double stickDegS = 300; // the setpoints' range, ± this
    double motorNoise = 2;  // standard deviation of the motors' line in the rates
    double sampleHz = 1000; // the loops run at this rate whatever the frame rate
};

class LoopModel {
public:
    LoopModel(const LoopModelParams& params, std::uint32_t seed);

    // The loop frame (loop_layout.h) at model time t; the loops run on to t
    // in steps of their own, so any frame rate samples the same flight, and
    // asking twice for one t gives the same frame.
    [[nodiscard]] Frame frame(double t);

private:
    void runTo(double t);

    LoopModelParams m_params;
    std::array<StickInput, 3> m_sticks;
    std::array<RateLoop, 3> m_loops;
    std::array<double, 3> m_setpoint{};
    std::array<double, 3> m_measured{};
    std::mt19937 m_random;
    std::normal_distribution<double> m_normal{0.0, 1.0};
    double m_throttle = 0.5;
    double m_throttleTarget = 0.5;
    double m_motorPhase = 0;
    double m_time = 0;
};

} // namespace torvex::sim
