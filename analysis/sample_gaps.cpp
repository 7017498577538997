#include "analysis/sample_gaps.h"

#include <algorithm>
#include <cmath>

namespace torvex {

bool fillGaps(std::span<const double> samples, std::vector<double>& out, std::size_t minimum) {
    out.assign(samples.begin(), samples.end());
    auto first = std::find_if(out.begin(), out.end(), [](double v) { return std::isfinite(v); });
    if (first == out.end())
        return minimum == 0;
    double last = *first;
    std::size_t finite = 0;
    for (double& v : out) {
        if (std::isfinite(v)) {
            last = v;
            ++finite;
        } else {
            v = last;
        }
    }
    return finite >= minimum;
}

} // namespace torvex
