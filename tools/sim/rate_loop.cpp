/*
 * Makes stick setpoints and the answer of a delayed first- or second-order loop to them.
 * StickInput strings random segments together; RateLoop::advance() queues each setpoint for its
 * dead time and integrates the response, and measure() then adds noise and a resonance line for
 * the time that has passed. The closed-form step response uses the same parameters without noise,
 * so it can serve as the reference for what an estimate should find.
 */
#include "tools/sim/rate_loop.h"

#include "tools/sim/number_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace torvex::sim {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Splits "a:b:c" at its colons.
std::vector<std::string_view> fields(std::string_view text) {
    // The views point into the caller's text, which must outlive them. There is always at least
    // one field, so the parser may read f[0] unchecked; "first:" gives two, the second empty.
    std::vector<std::string_view> out;
    while (true) {
        const auto colon = text.find(':');
        out.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos)
            return out;
        text.remove_prefix(colon + 1);
    }
}

} // namespace

// "first:20:5" means a 20 ms time constant and 5 ms delay; "second:12:0.7" means 12 Hz, damping
// 0.7 and the default delay.
std::optional<RateLoopParams> parseRateLoop(std::string_view text) {
    const std::vector<std::string_view> f = fields(text);
    RateLoopParams p;
    double delayMs = p.delayS * 1000;
    if (f[0] == "first" && (f.size() == 2 || f.size() == 3)) {
        double tauMs = 0;
        if (!parseFiniteNumber(f[1], tauMs) || tauMs <= 0)
            return std::nullopt;
        p.order = RateLoopParams::Order::First;
        p.timeConstantS = tauMs / 1000;
        if (f.size() == 3 && !parseFiniteNumber(f[2], delayMs))
            return std::nullopt;
    } else if (f[0] == "second" && (f.size() == 3 || f.size() == 4)) {
        p.order = RateLoopParams::Order::Second;
        // Damping has to stay below 1 because lagStepResponse() divides by the root of 1 -
        // damping².
        if (!parseFiniteNumber(f[1], p.naturalHz) || !parseFiniteNumber(f[2], p.damping) ||
            p.naturalHz <= 0 || p.damping <= 0 || p.damping >= 1)
            return std::nullopt;
        if (f.size() == 4 && !parseFiniteNumber(f[3], delayMs))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (delayMs < 0 || delayMs > 1000)
        return std::nullopt;
    p.delayS = delayMs / 1000;
    return p;
}

StickInput::StickInput(double amplitude, std::uint32_t seed)
    : m_amplitude(amplitude), m_random(seed) {
    startSegment();
}

// Picks a hold half of the time, a sweep for a fifth and a wobble for the rest. Only a hold sets
// the level; the other two move around the last one held.
void StickInput::startSegment() {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double pick = unit(m_random);
    m_elapsed = 0;
    if (pick < 0.5) {
        // A flick to a new rate, held: most of what a pilot does.
        m_kind = Kind::Hold;
        m_left = 0.15 + 0.85 * unit(m_random);
        m_level = m_amplitude * (2 * unit(m_random) - 1);
    } else if (pick < 0.7) {
        m_kind = Kind::Sweep;
        m_sweepFrom = 0.5;
        m_sweepTo = 12 + 8 * unit(m_random);
        m_sweepLength = m_left = 2 + 2 * unit(m_random);
        m_phase = 0;
    } else {
        m_kind = Kind::Wobble;
        m_left = 1 + 2 * unit(m_random);
    }
}

double StickInput::next(double dt) {
    // Tested before the time is taken off, so a segment may overrun by less than one step.
    if (m_left <= 0)
        startSegment();
    m_left -= dt;
    m_elapsed += dt;
    switch (m_kind) {
    case Kind::Hold:
        return m_level;
    case Kind::Sweep: {
        // The frequency climbs linearly to its end value, and the min() keeps it there during an
        // overrun. The phase is summed from it, since a sine of f times elapsed time would sweep
        // too fast.
        const double f =
            m_sweepFrom + (m_sweepTo - m_sweepFrom) * std::min(1.0, m_elapsed / m_sweepLength);
        m_phase += kTwoPi * f * dt;
        return std::clamp(m_level + 0.4 * m_amplitude * std::sin(m_phase), -m_amplitude,
                          m_amplitude);
    }
    case Kind::Wobble: {
        // White noise through a second-order low pass near 3 Hz.
        constexpr double kOmega = kTwoPi * 3;
        std::normal_distribution<double> normal(0.0, 1.0);
        // Dividing by the root of dt keeps the strength of the filtered noise about the same at
        // any step length.
        const double drive = normal(m_random) * 0.5 * m_amplitude * std::sqrt(kOmega / dt) / 3;
        m_wobbleVelocity +=
            dt * (kOmega * kOmega * (drive - m_wobble) - 2 * 0.7 * kOmega * m_wobbleVelocity);
        m_wobble += dt * m_wobbleVelocity;
        return std::clamp(m_level + m_wobble, -m_amplitude, m_amplitude);
    }
    }
    return m_level;
}

RateLoop::RateLoop(const RateLoopParams& params, std::uint32_t seed)
    : m_params(params), m_random(seed) {
    m_resonancePhase = std::uniform_real_distribution<double>(0, kTwoPi)(m_random);
}

void RateLoop::integrate(double input, double dt) {
    // Runge-Kutta steps short against the loop's own time scale.
    const double fastest = m_params.order == RateLoopParams::Order::First
                               ? m_params.timeConstantS
                               : 1 / (kTwoPi * m_params.naturalHz);
    // A step is at most a twentieth of the time scale: with 8 ms the limit is 0.4 ms, so a dt of 1
    // ms takes three steps. At least one step keeps a dt of zero from dividing by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / (fastest / 20))));
    const double h = dt / steps;
    const double w = kTwoPi * m_params.naturalHz;
    const double z = m_params.damping;
    const double tau = m_params.timeConstantS;
    const bool first = m_params.order == RateLoopParams::Order::First;
    auto derivative = [&](double x, double v, double& dx, double& dv) {
        if (first) {
            dx = (input - x) / tau;
            dv = 0;
        } else {
            dx = v;
            dv = w * w * (input - x) - 2 * z * w * v;
        }
    };
    for (int i = 0; i < steps; ++i) {
        double x = m_state[0], v = m_state[1];
        double k1x, k1v, k2x, k2v, k3x, k3v, k4x, k4v;
        derivative(x, v, k1x, k1v);
        derivative(x + h / 2 * k1x, v + h / 2 * k1v, k2x, k2v);
        derivative(x + h / 2 * k2x, v + h / 2 * k2v, k3x, k3v);
        derivative(x + h * k3x, v + h * k3v, k4x, k4v);
        m_state[0] = x + h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        m_state[1] = v + h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
}

// Splits dt wherever a queued setpoint takes effect. With 1 ms steps and a 2.5 ms delay, the
// setpoint given at 0 arrives midway through the third call, which integrates 0.5 ms on the old
// input and 0.5 ms on the new. The delay is constant, so the front of the queue is always the
// earliest.
void RateLoop::advance(double setpoint, double dt) {
    // The setpoint held from now reaches the loop one dead time later.
    m_pending.push_back({setpoint, m_time + m_params.delayS});
    const double end = m_time + dt;
    double t = m_time;
    while (t < end) {
        while (!m_pending.empty() && m_pending.front().until <= t + 1e-12) {
            m_input = m_pending.front().value;
            m_pending.pop_front();
        }
        const double next = m_pending.empty() ? end : std::min(end, m_pending.front().until);
        integrate(m_input, std::max(0.0, next - t));
        // The smallest advance matches the tolerance above, so a rounding sliver cannot stall the
        // loop.
        t = std::max(next, t + 1e-12);
    }
    m_time = end;
}

// Call it after advance(). Each call draws new noise, so two readings at one time differ, though
// the resonance phase then stays put.
double RateLoop::measure() {
    double measured = m_state[0] + m_params.noise * m_normal(m_random);
    if (m_params.resonanceHz > 0) {
        // A narrow line at the resonance: a sine whose phase wanders slowly.
        const double dt = m_time - m_measuredAt;
        // The wander grows with the root of dt, so its spread over a second does not depend on how
        // often the rate is measured.
        m_resonancePhase +=
            kTwoPi * m_params.resonanceHz * dt + 0.05 * std::sqrt(dt) * m_normal(m_random);
        // The root of 2 makes the level an RMS value, not a peak.
        measured += m_params.resonanceLevel * std::numbers::sqrt2 * std::sin(m_resonancePhase);
    }
    m_measuredAt = m_time;
    return measured;
}

// Response at t to a step from 0 to 1 at time 0. First order reaches about 0.632 after one time
// constant.
double lagStepResponse(bool firstOrder, double timeConstantS, double naturalHz, double damping,
                       double t) {
    if (t <= 0)
        return 0;
    if (firstOrder)
        return 1 - std::exp(-t / timeConstantS);
    const double omega = kTwoPi * naturalHz;
    const double root = std::sqrt(1 - damping * damping);
    // At t = 0 the sine equals the root, so the result starts at 0 and joins the early return
    // without a jump.
    return 1 -
           std::exp(-damping * omega * t) / root * std::sin(omega * root * t + std::acos(damping));
}

// Taking the delay off t gives 0 throughout the dead time.
double RateLoop::unitStep(double t) const {
    return lagStepResponse(m_params.order == RateLoopParams::Order::First, m_params.timeConstantS,
                           m_params.naturalHz, m_params.damping, t - m_params.delayS);
}

} // namespace torvex::sim
