#pragma once
// A rate loop of known closed-loop response driven by a stick-like setpoint,
// so that the estimates made from a flight (step response, frequency
// response, noise spectra) have a source whose answers are known. Standard
// C++ only, so that the analysis tests use the same loop on every platform.

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string_view>

namespace torvex::sim {

struct RateLoopParams {
    enum class Order { First, Second };
    Order order = Order::Second;
    double timeConstantS = 0.02; // first order
    double naturalHz = 8;        // second order
    double damping = 0.6;        // second order, 0 < damping < 1
    double delayS = 0.004;       // dead time before the loop answers
    double noise = 1.0;          // standard deviation of white measurement noise
    double resonanceHz = 0;      // a frame resonance in the measured rate (0: none)
    double resonanceLevel = 0;   // its standard deviation
};

// The answer of a first-order lag (time constant) or a second-order system
// (natural frequency, damping between 0 and 1) to a unit step, t after the
// step reaches it; 0 before.
[[nodiscard]] double lagStepResponse(bool firstOrder, double timeConstantS, double naturalHz,
                                     double damping, double t);

// "second:FREQ_HZ:DAMPING[:DELAY_MS]" or "first:TAU_MS[:DELAY_MS]".
[[nodiscard]] std::optional<RateLoopParams> parseRateLoop(std::string_view text);

// Stick movements as a pilot makes them: holds and flicks to new rates,
// sweeps, and stretches of band-limited wobble, within ±amplitude.
class StickInput {
public:
    StickInput(double amplitude, std::uint32_t seed);
    [[nodiscard]] double next(double dt);

private:
    enum class Kind { Hold, Sweep, Wobble };
    void startSegment();

    double m_amplitude;
    std::mt19937 m_random;
    Kind m_kind = Kind::Hold;
    double m_left = 0;    // seconds left of this segment
    double m_elapsed = 0; // seconds into it
    double m_level = 0;
    double m_sweepFrom = 0, m_sweepTo = 0, m_sweepLength = 1, m_phase = 0;
    double m_wobble = 0, m_wobbleVelocity = 0;
};

class RateLoop {
public:
    RateLoop(const RateLoopParams& params, std::uint32_t seed);

    // The rate as the controller measures it now: the loop's output plus
    // its noise.
    [[nodiscard]] double measure();
    // Advances the loop by dt with the setpoint held over it.
    void advance(double setpoint, double dt);
    // The loop's output without noise after the last advance.
    [[nodiscard]] double output() const { return m_state[0]; }

    // The loop's answer to a unit step, t after it (the dead time included).
    [[nodiscard]] double unitStep(double t) const;

private:
    void integrate(double input, double dt);

    RateLoopParams m_params;
    std::mt19937 m_random;
    std::normal_distribution<double> m_normal{0.0, 1.0};
    double m_state[2] = {0, 0}; // output and its rate
    double m_resonancePhase = 0;
    // The setpoint as it reaches the loop after the dead time: what was
    // held, and for how long it still is.
    struct Held {
        double value;
        double until;
    };
    std::deque<Held> m_pending;
    double m_time = 0;
    double m_measuredAt = 0;
    double m_input = 0;
};

} // namespace torvex::sim
