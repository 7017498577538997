/*
 * Runs the three axes at their own fixed step and samples them into a frame on request. frame()
 * lets runTo() catch up with the asked time, then packs the newest setpoint and rate of each axis.
 * The state only moves forward: a time before the last one steps nothing and packs the newest
 * values.
 */
#include "tools/sim/loop_model.h"

#include <cmath>
#include <numbers>

#include "link/frames.h"
#include "tools/sim/frame_bytes.h"
#include "tools/sim/loop_layout.h"

namespace torvex::sim {

// The spaced seeds give each stick, each loop and the throttle a random sequence of its own. The
// third axis gets 0.6 of the stick range: 180 for 300.
LoopModel::LoopModel(const LoopModelParams& params, std::uint32_t seed)
    : m_params(params), m_sticks{StickInput(params.stickDegS, seed),
                                 StickInput(params.stickDegS, seed + 10),
                                 StickInput(params.stickDegS * 0.6, seed + 20)},
      m_loops{RateLoop(params.loop, seed + 1), RateLoop(params.loop, seed + 11),
              RateLoop(params.loop, seed + 21)},
      m_random(seed + 30) {
    // A frame at time 0 runs no step, so its values must exist already.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        m_measured[axis] = m_loops[axis].measure();
        m_setpoint[axis] = m_sticks[axis].next(1 / params.sampleHz);
    }
}

void LoopModel::runTo(double t) {
    const double dt = 1 / m_params.sampleHz;
    // The tolerance lets a step ending on t run despite rounding in the summed time. At 1000 Hz,
    // 0.0025 s runs two steps.
    while (m_time + dt <= t + 1e-9) {
        // The throttle drifts towards a target that changes now and then.
        if (std::uniform_real_distribution<double>(0, 1)(m_random) < dt / 3)
            m_throttleTarget = std::uniform_real_distribution<double>(0.2, 0.9)(m_random);
        m_throttle += (m_throttleTarget - m_throttle) * dt / 0.8;
        // Summing the phase keeps the sine unbroken while its frequency follows the throttle: 124
        // Hz at 0.2, 278 Hz at 0.9.
        m_motorPhase += 2 * std::numbers::pi * (80 + 220 * m_throttle) * dt;
        // As a controller logs them: the rate measured now, and the
        // setpoint read now, which acts from now on.
        for (std::size_t axis = 0; axis < 3; ++axis) {
            m_loops[axis].advance(m_setpoint[axis], dt);
            m_measured[axis] =
                m_loops[axis].measure() + m_params.motorNoise * std::numbers::sqrt2 *
                                              std::sin(m_motorPhase + static_cast<double>(axis));
            m_setpoint[axis] = m_sticks[axis].next(dt);
        }
        m_time += dt;
    }
}

Frame LoopModel::frame(double t) {
    runTo(t);
    Frame data;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        putFloat(data, m_setpoint[axis]);
        putFloat(data, m_measured[axis]);
    }
    putFloat(data, m_throttle);
    put32(data, static_cast<std::uint32_t>(std::llround(t * 1000)));
    return buildFrame(kLoopFun, data);
}

} // namespace torvex::sim
