#include "analysis/step_response.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

namespace torvex {

namespace {

constexpr std::size_t kMinSamplesAfterStep = 4;

struct Points {
    std::vector<double> x;
    std::vector<double> y;
};

Points finitePoints(CurveSlice slice) {
    Points points;
    const std::size_t n = std::min(slice.x.size(), slice.y.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isfinite(slice.x[i]) && std::isfinite(slice.y[i])) {
            points.x.push_back(slice.x[i]);
            points.y.push_back(slice.y[i]);
        }
    }
    return points;
}

double mean(const std::vector<double>& v, std::size_t from, std::size_t to) {
    return std::accumulate(v.begin() + static_cast<std::ptrdiff_t>(from),
                           v.begin() + static_cast<std::ptrdiff_t>(to), 0.0) /
           static_cast<double>(to - from);
}

// Where the line from (x0, y0) to (x1, y1) passes level.
double crossing(double x0, double y0, double x1, double y1, double level) {
    if (y1 == y0)
        return x1;
    return x0 + (x1 - x0) * (level - y0) / (y1 - y0);
}

// The setpoint's step: the first sample past half-way from its first to its
// last value. A jump is placed on the sample that shows the new value; a
// ramp where it passes half-way.
std::optional<double> findStep(const Points& sp) {
    const double from = sp.y.front();
    const double delta = sp.y.back() - from;
    const auto [lo, hi] = std::minmax_element(sp.y.begin(), sp.y.end());
    // A setpoint that comes back to where it began, or only wobbles, has no step.
    if (delta == 0.0 || std::abs(delta) < 0.5 * (*hi - *lo))
        return std::nullopt;
    for (std::size_t i = 1; i < sp.y.size(); ++i) {
        const double share = (sp.y[i] - from) / delta;
        if (share < 0.5)
            continue;
        const double jump = (sp.y[i] - sp.y[i - 1]) / delta;
        if (jump > 0.5)
            return sp.x[i];
        return crossing(sp.x[i - 1], (sp.y[i - 1] - from) / delta, sp.x[i], share, 0.5);
    }
    return std::nullopt;
}

// First x, from the sample `start` on, where the normalised response u
// reaches level (interpolated from the sample before).
std::optional<double> firstReach(const std::vector<double>& x, const std::vector<double>& u,
                                 std::size_t start, double level) {
    for (std::size_t i = start; i < u.size(); ++i) {
        if (u[i] < level)
            continue;
        if (i == 0 || u[i - 1] >= level)
            return x[i];
        return crossing(x[i - 1], u[i - 1], x[i], u[i], level);
    }
    return std::nullopt;
}

} // namespace

StepResponse measureStepResponse(CurveSlice setpointSlice, CurveSlice responseSlice) {
    StepResponse result;
    const Points sp = finitePoints(setpointSlice);
    const Points rp = finitePoints(responseSlice);
    if (sp.x.size() < 2 || rp.x.size() < kMinSamplesAfterStep)
        return result;

    const std::optional<double> step = findStep(sp);
    if (!step) {
        result.status = StepStatus::NoStep;
        return result;
    }
    result.stepTime = *step;

    const auto spSplit =
        static_cast<std::size_t>(std::lower_bound(sp.x.begin(), sp.x.end(), *step) - sp.x.begin());
    result.setpointBefore = spSplit > 0 ? mean(sp.y, 0, spSplit) : sp.y.front();
    result.setpointAfter = mean(sp.y, spSplit, sp.y.size());

    // The response's first sample at or after the step, and its level before.
    const auto after =
        static_cast<std::size_t>(std::lower_bound(rp.x.begin(), rp.x.end(), *step) - rp.x.begin());
    const std::size_t samplesAfter = rp.x.size() - after;
    if (samplesAfter < kMinSamplesAfterStep)
        return result;
    result.initialValue = after > 0 ? mean(rp.y, 0, after) : rp.y[after];
    const std::size_t tail =
        std::max<std::size_t>(1, static_cast<std::size_t>(kFinalValueShare * samplesAfter));
    result.finalValue = mean(rp.y, rp.y.size() - tail, rp.y.size());
    result.steadyStateError = result.setpointAfter - result.finalValue;

    const double change = result.finalValue - result.initialValue;
    const double scale = std::max({std::abs(result.setpointAfter - result.setpointBefore),
                                   std::abs(result.finalValue), std::abs(result.initialValue)});
    if (!(std::abs(change) > 1e-9 * scale)) {
        result.status = StepStatus::NoResponse;
        return result;
    }

    // The response as a share of its change: 0 before the step, 1 at the end.
    std::vector<double> u(rp.y.size());
    for (std::size_t i = 0; i < u.size(); ++i)
        u[i] = (rp.y[i] - result.initialValue) / change;
    // Interpolation may start from the last sample before the step, but no
    // crossing is placed before the step itself.
    const std::size_t start = after;
    auto reach = [&](double level) -> std::optional<double> {
        auto x = firstReach(rp.x, u, start, level);
        if (x)
            *x = std::max(*x, *step);
        return x;
    };

    if (auto half = reach(0.5))
        result.delay = *half - *step;
    result.riseFrom = reach(0.1);
    result.riseTo = reach(0.9);
    if (result.riseFrom && result.riseTo)
        result.riseTime = *result.riseTo - *result.riseFrom;

    const auto peak = static_cast<std::size_t>(
        std::max_element(u.begin() + static_cast<std::ptrdiff_t>(after), u.end()) - u.begin());
    result.peakTime = rp.x[peak];
    result.peakValue = rp.y[peak];
    result.overshootPercent = std::max(0.0, (u[peak] - 1.0) * 100.0);

    // Settled from the last time the response is outside the band on.
    std::size_t lastOutside = u.size();
    for (std::size_t i = u.size(); i-- > after;) {
        if (std::abs(u[i] - 1.0) > kSettlingBand) {
            lastOutside = i;
            break;
        }
    }
    if (lastOutside == u.size()) {
        // Inside the band from the first sample after the step: settled as
        // soon as it entered, which the sample before the step tells if any.
        lastOutside = after > 0 ? after - 1 : after;
        if (lastOutside == after)
            result.settlingTime = 0.0;
    }
    if (!result.settlingTime && lastOutside + 1 < u.size()) {
        const double edge = u[lastOutside] > 1.0 ? 1.0 + kSettlingBand : 1.0 - kSettlingBand;
        const double x = crossing(rp.x[lastOutside], u[lastOutside], rp.x[lastOutside + 1],
                                  u[lastOutside + 1], edge);
        result.settlingTime = std::max(x, *step) - *step;
    }

    result.status = StepStatus::Ok;
    return result;
}

} // namespace torvex
