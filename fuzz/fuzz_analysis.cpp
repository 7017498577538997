// Any setpoint and response give step response figures that can be: the
// 10 %, 50 % and 90 % points in order, a rise that is not negative, and every
// figure a finite number or absent. Any finite samples give a spectrum of
// finite amplitudes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "analysis/spectrum.h"
#include "analysis/step_response.h"

namespace {

void require(bool holds) {
    if (!holds)
        std::abort();
}

void requireFinite(double value) {
    require(std::isfinite(value));
}

void requireFinite(const std::optional<double>& value) {
    if (value)
        require(std::isfinite(*value));
}

// The input as pairs of samples: two bytes each as a small integer (a curve
// of steps and noise), or, after a 0xFF marker, eight bytes as any double.
struct Curves {
    std::vector<double> x, setpoint, response;
};

Curves curvesOf(const std::uint8_t* data, std::size_t size) {
    Curves c;
    std::size_t at = 0;
    const auto next = [&]() -> double {
        if (at < size && data[at] == 0xFF && at + 9 <= size) {
            double value;
            std::memcpy(&value, data + at + 1, sizeof value);
            at += 9;
            return value;
        }
        if (at + 2 > size) {
            at = size;
            return 0.0;
        }
        const auto value = static_cast<std::int16_t>(data[at] | (data[at + 1] << 8));
        at += 2;
        return value;
    };
    double x = 0.0;
    while (at < size) {
        c.setpoint.push_back(next());
        c.response.push_back(next());
        c.x.push_back(x);
        x += 1.0 + static_cast<double>(c.x.size() % 3 == 0); // uneven spacing
    }
    return c;
}

void checkStep(const Curves& c) {
    using namespace torvex;
    const StepResponse r = measureStepResponse({c.x, c.setpoint}, {c.x, c.response});
    if (r.status != StepStatus::Ok)
        return;
    for (const double v : {r.stepTime, r.stepEnd, r.setpointBefore, r.setpointAfter,
                           r.initialValue, r.finalValue, r.peakTime, r.peakValue,
                           r.overshootPercent, r.steadyStateError})
        requireFinite(v);
    for (const auto& v : {r.delay, r.riseFrom, r.riseTo, r.riseTime, r.settlingTime})
        requireFinite(v);
    require(r.overshootPercent >= 0.0);
    if (r.riseTime)
        require(*r.riseTime >= 0.0);
    if (r.delay)
        require(*r.delay >= 0.0);
    if (r.settlingTime)
        require(*r.settlingTime >= 0.0 && r.finalValueSteady);
    const std::optional<double> half =
        r.delay ? std::optional<double>(r.stepTime + *r.delay) : std::nullopt;
    if (r.riseFrom && half)
        require(*r.riseFrom <= *half);
    if (half && r.riseTo)
        require(*half <= *r.riseTo);
    if (r.riseFrom && r.riseTo)
        require(*r.riseFrom <= *r.riseTo);
    // A level reached later means every level below it was reached first.
    if (r.riseTo)
        require(r.riseFrom && half);
}

void checkSpectrum(const Curves& c) {
    using namespace torvex;
    bool finite = true;
    for (const double v : c.response)
        finite = finite && std::isfinite(v);
    if (!finite)
        return;
    static SpectrumAnalyser analyser;
    Spectrum spectrum;
    const auto window = static_cast<WindowFunction>(c.response.size() % 4);
    if (analyser.compute(c.response, 0.001, window, spectrum) != SpectrumStatus::Ok)
        return;
    for (const double a : spectrum.amplitude)
        require(std::isfinite(a) && a >= 0.0);
    for (const SpectrumPeak& peak : strongestPeaks(spectrum, 3))
        require(std::isfinite(peak.frequency) && std::isfinite(peak.amplitude));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Curves curves = curvesOf(data, size);
    checkStep(curves);
    checkSpectrum(curves);
    return 0;
}
