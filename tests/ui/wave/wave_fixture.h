#pragma once
// A shown wave view on a fresh cursor, with a count of the chart's replots.

#include <QCoreApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "ui/wave/wave_graph.h"
#include "ui/wave/wave_plot.h"
#include "ui/wave/wave_view.h"

namespace torvex::test {

class WaveFixture : public ::testing::Test {
protected:
    WaveFixture() {
        view.show();
        QObject::connect(&chart, &QCustomPlot::afterReplot, [this] { ++replots; });
        settle();
        replots = 0;
    }

    // Lets queued replots run.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // One refresh tick in which `columns` frames arrived: each adds a sample
    // of `value` to the given series at next_x and moves the cursor on.
    void tick(int columns, double value = 1.0, int series = 1) {
        for (int i = 0; i < columns; ++i)
            view.addSample(series, cursor.next_x++, value);
        view.followStep(cursor.next_x);
    }

    [[nodiscard]] QCPRange bottom() const { return chart.xAxis->range(); }
    [[nodiscard]] QCPRange left() const { return chart.yAxis->range(); }

    WaveCursor cursor;
    WaveView view{cursor};
    WavePlot& chart = view.chart();
    QScrollBar& scroll = view.scrollBar();
    int replots = 0;
};

inline void expectRange(const QCPRange& range, double lower, double upper) {
    EXPECT_DOUBLE_EQ(range.lower, lower);
    EXPECT_DOUBLE_EQ(range.upper, upper);
}

} // namespace torvex::test
