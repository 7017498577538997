#pragma once
// Ticks of the column axis: column numbers are whole, so ticks fall on whole
// columns (a step of at least one) and read as whole numbers at any size,
// "1401620", never "1.40162·10⁶". With a time base chosen, ticks fall on
// round times instead ("250 ms") and are placed at their columns.

#include <qcustomplot.h>

namespace torvex {

class TimeBase;

class ColumnTicker : public QCPAxisTicker {
public:
    // nullptr or a base without time: column numbers.
    void setTimeBase(const TimeBase* base) { m_timeBase = base; }

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks,
                  QVector<QString>* tickLabels) override;

protected:
    double getTickStep(const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;

private:
    // False when the range cannot be read as time (no clock samples yet).
    bool generateTimes(const QCPRange& range, QVector<double>& ticks, QVector<double>* subTicks,
                       QVector<QString>* tickLabels);

    const TimeBase* m_timeBase = nullptr;
};

} // namespace torvex
