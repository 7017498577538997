/*
 * Turns a curve's samples into x and y lists for measuring, with x strictly rising. With a time
 * base, samples without a finite time are skipped; in either unit, so is a sample whose x does not
 * exceed the last one kept.
 */
#include "ui/wave/analysis/curve_stretch.h"

#include <cmath>

#include "ui/wave/page/wave_view.h"
#include "wave/time_base.h"

namespace torvex {

CurveStretch curveStretch(const WaveView& view, int series, const QCPRange& columns) {
    CurveStretch stretch;
    const std::vector<WaveSample> samples = view.samplesIn(series, columns);
    const TimeBase& base = view.timeBase();
    stretch.seconds = base.active();
    stretch.x.reserve(samples.size());
    stretch.y.reserve(samples.size());
    for (const WaveSample& s : samples) {
        double x = s.column;
        if (stretch.seconds) {
            const std::optional<double> t = base.secondsAt(s.column);
            if (!t || !std::isfinite(*t))
                continue;
            x = *t;
        }
        // A clock that stood still or went back breaks the rising order.
        if (!stretch.x.empty() && x <= stretch.x.back())
            continue;
        stretch.x.push_back(x);
        stretch.y.push_back(s.value);
    }
    return stretch;
}

double meanSamplePeriod(const CurveStretch& stretch) {
    if (!stretch.seconds || stretch.x.size() < 2)
        return 0.0;
    // Divides by the intervals, not the samples: times 0, 1, 2 and 6 give 6 / 3 = 2 seconds.
    // Skipped samples widen the mean.
    return (stretch.x.back() - stretch.x.front()) / static_cast<double>(stretch.x.size() - 1);
}

} // namespace torvex
