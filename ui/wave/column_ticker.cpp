/*
 * Rounds the base ticker's step, so 2.5 becomes 3 and 0.2 is raised to 1, and labels ticks as
 * integers.
 */
#include "ui/wave/column_ticker.h"

#include <algorithm>
#include <cmath>

namespace torvex {

double ColumnTicker::getTickStep(const QCPRange& range) {
    return std::max(1.0, std::round(QCPAxisTicker::getTickStep(range)));
}

QString ColumnTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    return QString::number(std::llround(tick));
}

} // namespace torvex
