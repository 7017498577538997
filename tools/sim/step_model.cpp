/*
 * Computes a square-wave setpoint and the response of a known first- or second-order system to it,
 * and packs both into the step frame. The response is worked out afresh for each time asked, as a
 * sum of the answers to the setpoint's edges, so calls need not come in time order and no
 * integration error builds up. Only the noise generator carries state from one frame to the next.
 */
#include "tools/sim/step_model.h"

#include <cmath>
#include <numbers>
#include <string>

#include "link/frames.h"
#include "tools/sim/frame_bytes.h"
#include "tools/sim/number_text.h"
#include "tools/sim/rate_loop.h"
#include "tools/sim/step_layout.h"

namespace torvex::sim {

namespace {} // namespace

std::optional<StepParams> parseStepModel(std::string_view text) {
    StepParams params;
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view kind = text.substr(0, colon);
    const std::string_view rest = text.substr(colon + 1);
    if (kind == "first") {
        double tauMs = 0;
        // Zero is refused as well as negative values, since the constructor divides by the time
        // constant.
        if (!parseFiniteNumber(rest, tauMs) || tauMs <= 0)
            return std::nullopt;
        params.order = StepParams::Order::First;
        params.timeConstantS = tauMs / 1000;
        return params;
    }
    if (kind == "second") {
        const auto second = rest.find(':');
        if (second == std::string_view::npos)
            return std::nullopt;
        if (!parseFiniteNumber(rest.substr(0, second), params.naturalHz) ||
            !parseFiniteNumber(rest.substr(second + 1), params.damping))
            return std::nullopt;
        // The damping must lie strictly between 0 and 1, the range in which a second-order system
        // rings as it settles.
        if (params.naturalHz <= 0 || params.damping <= 0 || params.damping >= 1)
            return std::nullopt;
        params.order = StepParams::Order::Second;
        return params;
    }
    return std::nullopt;
}

// The horizon is 40 time constants of the decay plus the dead time. A 20 ms lag decays at 50 per
// second and gives 0.8 s; 10 Hz with damping 0.5 decays at about 31.4 per second and gives about
// 1.27 s.
StepModel::StepModel(const StepParams& params, std::uint32_t seed)
    : m_params(params), m_random(seed) {
    // e^-40 is far below a float's resolution of the step.
    const double decayRate = params.order == StepParams::Order::First
                                 ? 1 / params.timeConstantS
                                 : params.damping * 2 * std::numbers::pi * params.naturalHz;
    m_horizonS = params.delayS + 40 / decayRate;
}

double StepModel::unitResponse(double t) const {
    return lagStepResponse(m_params.order == StepParams::Order::First, m_params.timeConstantS,
                           m_params.naturalHz, m_params.damping, t - m_params.delayS);
}

// With a period of 2 s, t = 0.9999999999 still counts as half period 1.
long long StepModel::halfPeriodIndex(double t) const {
    // A step meant to fall on a frame's time must not slip to the next
    // frame by a rounding error.
    return static_cast<long long>(std::floor(t / (m_params.periodS / 2) + 1e-9));
}

double StepModel::level(long long half) const {
    return half % 2 == 1 ? m_params.size : 0.0;
}

double StepModel::setpoint(double t) const {
    return t < 0 ? 0.0 : level(halfPeriodIndex(t));
}

// Superposition: each edge adds its height times the unit response since that edge. With period 2,
// size 200 and a horizon of 0.8 s, t = 2.5 starts from half period 1 at 200, then adds -200 times
// the response 0.5 s after the edge at 2 s.
double StepModel::response(double t) const {
    const double half = m_params.periodS / 2;
    const long long last = t < 0 ? 0 : halfPeriodIndex(t);
    // Steps older than the horizon have settled: start from their level.
    const long long first = std::max(0LL, halfPeriodIndex(t - m_horizonS));
    double y = level(first);
    for (long long k = first + 1; k <= last; ++k)
        y += (level(k) - level(k - 1)) * unitResponse(t - static_cast<double>(k) * half);
    return m_params.gain * y;
}

// The order of the puts must match kStepItemTypes. Without noise the generator is not touched.
Frame StepModel::frame(double t) {
    double y = response(t);
    if (m_params.noise > 0)
        y += std::normal_distribution<double>(0.0, m_params.noise)(m_random);
    Frame data;
    putFloat(data, setpoint(t));
    putFloat(data, y);
    put32(data, static_cast<std::uint32_t>(std::llround(t * 1000)));
    return buildFrame(kStepFun, data);
}

} // namespace torvex::sim
