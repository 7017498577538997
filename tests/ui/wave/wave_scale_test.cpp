// The value axis scales itself from running minima and maxima of the shown
// curves, and a dense window draws each pixel column's envelope.

#include <limits>

#include <QImage>

#include "wave_fixture.h"

namespace torvex::test {
namespace {

class AutoScaleTest : public WaveFixture {
protected:
    // `lowest` and `highest` lie kValueRoomPixels inside the ends of the value axis.
    void expectCovers(double lowest, double highest) {
        chart.replot();
        const QCPAxis& axis = *chart.yAxis;
        const double room = WavePlot::kValueRoomPixels;
        EXPECT_NEAR(axis.coordToPixel(highest) - axis.coordToPixel(axis.range().upper), room, 0.01);
        EXPECT_NEAR(axis.coordToPixel(axis.range().lower) - axis.coordToPixel(lowest), room, 0.01);
    }

    void fill(int series, std::initializer_list<double> values) {
        int x = view.sampleCount(series);
        for (double v : values)
            view.addSample(series, x++, v);
    }
};

TEST_F(AutoScaleTest, CoversShownSeriesOnlyAndAllSeriesWhenNoneIsShown) {
    view.initWindow();
    fill(1, {3, -5, 20, 7});
    fill(2, {-100, 300});
    expectCovers(-5, 20); // Series2 is hidden

    view.setSeriesVisible(2, true);
    expectCovers(-100, 300);

    view.setSeriesVisible(1, false);
    expectCovers(-100, 300);

    view.setSeriesVisible(2, false); // none shown: every series counts
    fill(3, {-400});
    expectCovers(-400, 300);
}

TEST_F(AutoScaleTest, ClearForgetsTheOldExtremes) {
    view.initWindow();
    fill(1, {-1000, 1000});
    expectCovers(-1000, 1000);
    view.clearWave();
    fill(1, {1, 2});
    expectCovers(1, 2);
}

TEST_F(AutoScaleTest, ExtremesSurviveTheWindowMovingPastThem) {
    view.initWindow();
    view.addSample(1, 0, 500); // scrolls out of the window below
    for (int x = 1; x < 5000; ++x)
        view.addSample(1, x, x % 10);
    view.followStep(5000);
    expectCovers(0, 500);
}

TEST_F(AutoScaleTest, NonFiniteValuesLeaveGapsAndDoNotBreakTheScale) {
    view.initWindow();
    fill(1, {1, std::numeric_limits<double>::infinity(), 4,
             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()});
    EXPECT_EQ(view.sampleCount(1), 5);
    expectCovers(1, 4);
    view.setDataLabelsVisible(1, true);
    chart.replot(); // draws labels beside the gaps without trouble
}

TEST_F(AutoScaleTest, HeightFollowsTheLegend) {
    view.initWindow();
    fill(1, {0, 10});
    expectCovers(0, 10);
    view.setLegendVisible(false);
    expectCovers(0, 10);
}

TEST_F(AutoScaleTest, ZoomedValueAxisIsLeftAloneUntilRestored) {
    view.initWindow();
    fill(1, {0, 10});
    chart.setLeftAxisAutomatic(false);
    chart.yAxis->setRange(2, 3);
    fill(1, {50});
    chart.replot();
    expectRange(left(), 2, 3);
    chart.restoreAxes();
    expectCovers(0, 50);
}

// One sample of 100 among 100 000 zeros: drawn or not depending on how
// a pixel column is reduced.
class EnvelopeTest : public WaveFixture {
protected:
    int litPixelsNearTheTop(bool drawAllPoints) {
        cursor.window = 100000;
        view.initWindow();
        view.setLegendVisible(false);
        view.setDrawAllPoints(drawAllPoints);
        view.setSeriesColor(1, 0x0000FF); // pure red
        for (int x = 0; x <= 100000; ++x)
            view.addSample(1, x, x == 50001 ? 100 : 0);
        chart.replot();
        const QImage image = chart.grab().toImage();
        const int top = qRound(chart.yAxis->coordToPixel(100));
        int lit = 0;
        for (int x = chart.axisRect()->left(); x <= chart.axisRect()->right(); ++x)
            for (int y = top; y < top + 5; ++y)
                lit += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        return lit;
    }
};

TEST_F(EnvelopeTest, SpikeInsideAPixelColumnStaysVisibleWithoutDrawAllPoints) {
    EXPECT_GT(litPixelsNearTheTop(false), 0);
}

TEST_F(EnvelopeTest, SpikeIsVisibleWithDrawAllPoints) {
    EXPECT_GT(litPixelsNearTheTop(true), 0);
}

} // namespace
} // namespace torvex::test
