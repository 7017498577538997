/*
 * Places the column axis's ticks and writes their labels. The library calls generate(), which
 * first tries ticks on round times and otherwise hands over to the base class, which in turn calls
 * the two overrides here for whole-number steps and labels.
 */
#include "ui/wave/chart/column_ticker.h"

#include <algorithm>
#include <cmath>

#include "wave/time_base.h"

namespace torvex {

namespace {

constexpr int kSubTicks = 4;

} // namespace

double ColumnTicker::getTickStep(const QCPRange& range) {
    // Rounding lifts a library step of 0.2 to 1 and turns 2.5 into 3, so no tick falls between two
    // columns.
    return std::max(1.0, std::round(QCPAxisTicker::getTickStep(range)));
}

QString ColumnTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    return QString::number(std::llround(tick));
}

void ColumnTicker::generate(const QCPRange& range, const QLocale& locale, QChar formatChar,
                            int precision, QVector<double>& ticks, QVector<double>* subTicks,
                            QVector<QString>* tickLabels) {
    // A failed attempt may leave the vectors cleared; the base class then fills them itself.
    if (m_timeBase && m_timeBase->active() && generateTimes(range, ticks, subTicks, tickLabels))
        return;
    QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
}

bool ColumnTicker::generateTimes(const QCPRange& range, QVector<double>& ticks,
                                 QVector<double>* subTicks, QVector<QString>* tickLabels) {
    // Columns before the clock's first sample have no time: the ticks begin there.
    const std::optional<double> from = m_timeBase->secondsAt(
        std::max(range.lower, m_timeBase->firstTimedColumn().value_or(range.lower)));
    const std::optional<double> to = m_timeBase->secondsAt(range.upper);
    // Written as a negated comparison so that a NaN is refused too, as is the step below.
    if (!from || !to || !(*to > *from))
        return false;
    // The library's step rule (1, 2, 2.5, 5 × 10ⁿ) on the time span.
    const double step = QCPAxisTicker::getTickStep(QCPRange(*from, *to));
    if (!(step > 0))
        return false;
    ticks.clear();
    if (tickLabels)
        tickLabels->clear();
    if (subTicks)
        subTicks->clear();
    // Counting in whole steps keeps rounding errors from adding up. From 0.12 s to 0.58 s with
    // step 0.1, first is 2 and last is 5; the loop starts one step earlier, at 0.1 s, for the sub
    // ticks at 0.14 to 0.18 s before the first tick.
    const double first = std::ceil(*from / step);
    const double last = std::floor(*to / step);
    if (last - first > 1000)
        return false;
    for (double n = first - 1; n <= last + 1; ++n) {
        const double seconds = n * step;
        const std::optional<double> column = m_timeBase->columnAt(seconds);
        if (!column)
            continue;
        if (n >= first && n <= last) {
            ticks.append(*column);
            if (tickLabels)
                tickLabels->append(QString::fromStdString(timeText(seconds, *to - *from, step)));
        }
        if (subTicks) {
            for (int k = 1; k <= kSubTicks; ++k) {
                const std::optional<double> sub =
                    m_timeBase->columnAt(seconds + k * step / (kSubTicks + 1));
                // The steps at either end reach past the axis, so their sub ticks are checked
                // against the range in columns.
                if (sub && range.contains(*sub))
                    subTicks->append(*sub);
            }
        }
    }
    return true;
}

} // namespace torvex
