#pragma once
// A curve's samples over the stretch the analysis looks at (the shown x
// range, or between the cursors), ready for the measurements: x in seconds
// when a time base is chosen, else in columns.

#include <qcustomplot.h>

#include <vector>

namespace torvex {

class WaveView;

struct CurveStretch {
    std::vector<double> x; // rising
    std::vector<double> y; // NaN for a gap
    bool seconds = false;  // x is in seconds (a time base is chosen), else columns
};

[[nodiscard]] CurveStretch curveStretch(const WaveView& view, int series, const QCPRange& columns);

// The mean time between two samples; 0 without a time base or with fewer
// than two samples.
[[nodiscard]] double meanSamplePeriod(const CurveStretch& stretch);

} // namespace torvex
