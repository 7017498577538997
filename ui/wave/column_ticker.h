#pragma once
// Ticks of the column axis: column numbers are whole, so ticks fall on whole
// columns (a step of at least one) and read as whole numbers at any size,
// "1401620", never "1.40162·10⁶".

#include <qcustomplot.h>

namespace torvex {

class ColumnTicker : public QCPAxisTicker {
protected:
    double getTickStep(const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;
};

} // namespace torvex
