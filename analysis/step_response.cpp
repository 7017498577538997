#include "analysis/step_response.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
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

struct Step {
    double time = 0.0;     // where the setpoint passes half-way
    std::size_t moves = 0; // the setpoint's first sample a tenth of the way there
    std::size_t ends = 0;  // one past its last sample before it leaves the new level
};

// The setpoint's step: the first sample past half-way from its first to its
// last value. A jump is placed on the sample that shows the new value; a
// ramp where it passes half-way. When the setpoint later falls back below
// half-way (it steps back, or down and up again), the step ends where it
// left its new level.
std::optional<Step> findStep(const Points& sp) {
    const double from = sp.y.front();
    const double delta = sp.y.back() - from;
    const auto [lo, hi] = std::minmax_element(sp.y.begin(), sp.y.end());
    // A setpoint that comes back to where it began, or only wobbles, has no step.
    if (delta == 0.0 || std::abs(delta) < 0.5 * (*hi - *lo))
        return std::nullopt;
    const auto share = [&](std::size_t i) { return (sp.y[i] - from) / delta; };
    std::size_t half = 0;
    for (std::size_t i = 1; i < sp.y.size() && half == 0; ++i)
        if (share(i) >= 0.5)
            half = i;
    if (half == 0)
        return std::nullopt;
    Step step;
    const double jump = share(half) - share(half - 1);
    step.time = jump > 0.5
                    ? sp.x[half]
                    : crossing(sp.x[half - 1], share(half - 1), sp.x[half], share(half), 0.5);
    step.moves = half;
    while (step.moves > 0 && share(step.moves - 1) >= 0.1)
        --step.moves;
    step.ends = sp.y.size();
    for (std::size_t i = half + 1; i < sp.y.size(); ++i) {
        if (share(i) < 0.5) {
            // Back to the last sample still at the new level (within a tenth).
            std::size_t last = i;
            while (last > half && share(last - 1) < 0.9)
                --last;
            step.ends = std::max(last, half + 1);
            break;
        }
    }
    return step;
}

// The least-squares slope of y over x for samples from … end−1.
double slope(const Points& p, std::size_t from, std::size_t end) {
    const double mx = mean(p.x, from, end);
    const double my = mean(p.y, from, end);
    double sxy = 0.0;
    double sxx = 0.0;
    for (std::size_t i = from; i < end; ++i) {
        sxy += (p.x[i] - mx) * (p.y[i] - my);
        sxx += (p.x[i] - mx) * (p.x[i] - mx);
    }
    return sxx > 0.0 ? sxy / sxx : 0.0;
}

// Samples near the ends of the double range can take a figure past them (a
// share of a tiny change, a difference of two huge levels): such a figure is
// held at the largest double, and one that is no number at all is not given.
void boundFigures(StepResponse& r) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    const auto bound = [&](double& v) {
        if (!std::isnan(v))
            v = std::clamp(v, -kLargest, kLargest);
    };
    for (double* v : {&r.stepTime, &r.stepEnd, &r.setpointBefore, &r.setpointAfter,
                      &r.initialValue, &r.finalValue, &r.peakTime, &r.peakValue,
                      &r.overshootPercent, &r.steadyStateError})
        bound(*v);
    for (std::optional<double>* v :
         {&r.delay, &r.riseFrom, &r.riseTo, &r.riseTime, &r.settlingTime}) {
        if (*v && std::isnan(**v))
            v->reset();
        else if (*v)
            bound(**v);
    }
    for (const double v : {r.setpointBefore, r.setpointAfter, r.initialValue, r.finalValue,
                           r.peakValue, r.overshootPercent, r.steadyStateError})
        if (std::isnan(v))
            r.status = StepStatus::NoResponse;
}

} // namespace

StepResponse measureStepResponse(CurveSlice setpointSlice, CurveSlice responseSlice) {
    StepResponse result;
    Points sp = finitePoints(setpointSlice);
    Points rp = finitePoints(responseSlice);
    if (sp.x.size() < 2 || rp.x.size() < kMinSamplesAfterStep)
        return result;

    const std::optional<Step> step = findStep(sp);
    if (!step) {
        result.status = StepStatus::NoStep;
        return result;
    }
    result.stepTime = step->time;
    // A later step is left out: the stretch ends where the setpoint leaves its new level.
    if (step->ends < sp.x.size()) {
        const double end = sp.x[step->ends];
        sp.x.resize(step->ends);
        sp.y.resize(step->ends);
        const auto keep = static_cast<std::size_t>(std::lower_bound(rp.x.begin(), rp.x.end(), end) -
                                                   rp.x.begin());
        rp.x.resize(keep);
        rp.y.resize(keep);
    }
    result.stepEnd = sp.x.back();

    // The response's first sample at or after the step, and its level before
    // the setpoint began to move.
    const double moves = sp.x[step->moves];
    const auto before =
        static_cast<std::size_t>(std::lower_bound(rp.x.begin(), rp.x.end(), moves) - rp.x.begin());
    const auto after = static_cast<std::size_t>(
        std::lower_bound(rp.x.begin(), rp.x.end(), step->time) - rp.x.begin());
    const std::size_t samplesAfter = rp.x.size() - after;
    if (samplesAfter < kMinSamplesAfterStep)
        return result;
    const auto spBefore = static_cast<std::size_t>(step->moves);
    result.setpointBefore = spBefore > 0 ? mean(sp.y, 0, spBefore) : sp.y.front();
    result.initialValue = before > 0 ? mean(rp.y, 0, before) : rp.y[before];
    // Both final levels over the same last tenth.
    const std::size_t tail =
        std::max<std::size_t>(1, static_cast<std::size_t>(kFinalValueShare * samplesAfter));
    const std::size_t tailStart = rp.y.size() - tail;
    result.finalValue = mean(rp.y, tailStart, rp.y.size());
    const auto spTail = static_cast<std::size_t>(
        std::lower_bound(sp.x.begin(), sp.x.end(), rp.x[tailStart]) - sp.x.begin());
    result.setpointAfter = mean(sp.y, std::min(spTail, sp.y.size() - 1), sp.y.size());
    result.steadyStateError = result.setpointAfter - result.finalValue;

    const double change = result.finalValue - result.initialValue;
    const double scale = std::max({std::abs(result.setpointAfter - result.setpointBefore),
                                   std::abs(result.finalValue), std::abs(result.initialValue)});
    if (!(std::abs(change) > 1e-9 * scale) || !std::isfinite(change)) {
        result.status = StepStatus::NoResponse;
        return result;
    }

    // Still moving at the end: the drift over the last tenth, of the change.
    if (tail >= 3) {
        const double drift =
            slope(rp, tailStart, rp.y.size()) * (rp.x.back() - rp.x[tailStart]) / change;
        result.finalValueSteady = std::abs(drift) <= kSteadyDrift;
    }

    // The response as a share of its change: 0 before the step, 1 at the end.
    std::vector<double> u(rp.y.size());
    for (std::size_t i = 0; i < u.size(); ++i)
        u[i] = (rp.y[i] - result.initialValue) / change;
    // Each level is looked for from where the one before was reached, from
    // the setpoint's first move on, and no crossing is placed before the step.
    std::size_t start = before;
    double earliest = step->time;
    auto reach = [&](double level) -> std::optional<double> {
        for (std::size_t i = start; i < u.size(); ++i) {
            if (u[i] < level)
                continue;
            double x = rp.x[i];
            if (i > 0 && u[i - 1] < level)
                x = crossing(rp.x[i - 1], u[i - 1], rp.x[i], u[i], level);
            x = std::max(x, earliest);
            start = i > 0 ? i - 1 : 0;
            earliest = x;
            return x;
        }
        start = u.size();
        return std::nullopt;
    };
    result.riseFrom = reach(0.1);
    if (auto half = reach(0.5))
        result.delay = *half - step->time;
    result.riseTo = reach(0.9);
    if (result.riseFrom && result.riseTo)
        result.riseTime = *result.riseTo - *result.riseFrom;

    const auto peak = static_cast<std::size_t>(
        std::max_element(u.begin() + static_cast<std::ptrdiff_t>(after), u.end()) - u.begin());
    result.peakTime = rp.x[peak];
    result.peakValue = rp.y[peak];
    result.overshootPercent = std::max(0.0, (u[peak] - 1.0) * 100.0);

    result.status = StepStatus::Ok;
    if (!result.finalValueSteady) {
        boundFigures(result);
        return result; // not settled, whatever the band says
    }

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
        result.settlingTime = std::max(x, step->time) - step->time;
    }
    boundFigures(result);
    return result;
}

} // namespace torvex
