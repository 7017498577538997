#pragma once
// A flight of a rate loop of known response: the stick setpoint and the
// measured rate at a fixed sample rate.

#include "tools/sim/rate_loop.h"

#include <cstdint>
#include <vector>

namespace torvex::test {

struct Flight {
    std::vector<double> setpoint;
    std::vector<double> measured;
    double samplePeriod = 0.001;
};

inline Flight fly(const sim::RateLoopParams& loop, double seconds, double sampleHz,
                  std::uint32_t seed, double amplitude = 200) {
    Flight f;
    f.samplePeriod = 1 / sampleHz;
    sim::StickInput stick(amplitude, seed);
    sim::RateLoop rate(loop, seed + 1);
    const auto n = static_cast<std::size_t>(seconds * sampleHz);
    for (std::size_t i = 0; i < n; ++i) {
        const double sp = stick.next(f.samplePeriod);
        f.setpoint.push_back(sp);
        // Measured when the setpoint is read, so the setpoint acts from the next sample on.
        f.measured.push_back(rate.measure());
        rate.advance(sp, f.samplePeriod);
    }
    return f;
}

} // namespace torvex::test
