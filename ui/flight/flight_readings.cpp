#include "ui/flight/flight_readings.h"

#include <cmath>

namespace torvex {

std::pair<double, double> dialPointers(double angle) {
    const double first = angle > 0 ? angle : angle + 360;
    const double second = angle > 180 ? angle - 180 : angle + 180;
    return {first, second};
}

double voltagePercent(float voltage, double low, double high) {
    if (high == low)
        return 0; // no range to place the voltage in: the bar shows empty
    const double percent = (double(voltage) - low) / (high - low) * 100;
    return std::isnan(percent) ? 0 : std::trunc(percent);
}

} // namespace torvex
