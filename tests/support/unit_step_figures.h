#pragma once
// The figures of a step response read finely off a unit step response u(t)
// (0 before the step at t = 0, settling at 1): the answers a sampled curve of
// the same system must measure.

#include <algorithm>
#include <cmath>
#include <functional>

namespace torvex::testing {

struct UnitStepFigures {
    double delay = 0;            // to 50 %
    double riseTime = 0;         // from 10 % to 90 %
    double overshootPercent = 0; // the peak above 1
    double settlingTime = 0;     // the last time outside 1 ± 5 %
};

// u read every microsecond over [0, end).
inline UnitStepFigures unitStepFigures(const std::function<double(double)>& unit, double end) {
    constexpr double kDt = 1e-6;
    double t10 = -1, t50 = -1, t90 = -1, peak = 0, lastOutside = 0;
    for (long i = 0; i * kDt < end; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double u = unit(t);
        if (t10 < 0 && u >= 0.1)
            t10 = t;
        if (t50 < 0 && u >= 0.5)
            t50 = t;
        if (t90 < 0 && u >= 0.9)
            t90 = t;
        peak = std::max(peak, u);
        if (std::abs(u - 1.0) > 0.05)
            lastOutside = t;
    }
    return {t50, t90 - t10, (peak - 1.0) * 100.0, lastOutside};
}

} // namespace torvex::testing
