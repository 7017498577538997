// The visible window: start-up, following the newest column, scrolling back,
// clearing, and how often the chart is redrawn.

#include "wave_fixture.h"

namespace torvex::test {
namespace {

using FollowTest = WaveFixture;

// The scroll bar's value is the right edge of the window, so its smallest value is the window's
// width. At the start the minimum, maximum and value are all 1500, which leaves nothing to scroll.
TEST_F(FollowTest, StartShowsZeroToWindowWithScrollBarPinnedAtWindow) {
    view.initWindow();
    EXPECT_EQ(scroll.minimum(), 1500);
    EXPECT_EQ(scroll.maximum(), 1500);
    EXPECT_EQ(scroll.value(), 1500);
    expectRange(bottom(), 0, 1500);
    EXPECT_TRUE(chart.leftAxisAutomatic());
}

TEST_F(FollowTest, AxisStaysUntilNextXPassesTheWindowThenFollows) {
    view.initWindow();
    // 37 does not divide 1500, so the edge is passed and not met: forty ticks reach 1480, where
    // the loop ends because 1517 is too far. The tick after it moves the window to 17 … 1517.
    while (cursor.next_x + 37 <= 1500) {
        tick(37);
        expectRange(bottom(), 0, 1500);
        EXPECT_EQ(scroll.maximum(), 1500);
    }
    tick(37); // passes 1500
    ASSERT_GT(cursor.next_x, 1500);
    EXPECT_EQ(scroll.maximum(), cursor.next_x);
    EXPECT_EQ(scroll.value(), cursor.next_x);
    expectRange(bottom(), cursor.next_x - 1500, cursor.next_x);
    for (int i = 0; i < 20; ++i) {
        tick(11);
        expectRange(bottom(), cursor.next_x - 1500, cursor.next_x);
    }
    EXPECT_EQ(view.sampleCount(1), cursor.next_x);
}

TEST_F(FollowTest, ScrollBackShowsOldSamplesAndTheNextColumnJumpsForward) {
    view.initWindow();
    tick(4000);
    // Moving the bar is enough to move the window, which ends at the bar's value: 1500 shows 0 …
    // 1500, and 2500 shows 1000 … 2500.
    scroll.setValue(scroll.minimum()); // the user drags the bar to its left end
    expectRange(bottom(), 0, 1500);
    scroll.setValue(2500);
    expectRange(bottom(), 1000, 2500);

    view.followStep(cursor.next_x); // a tick without new samples leaves it there
    expectRange(bottom(), 1000, 2500);

    // A single new column ends the look back: next_x goes from 4000 to 4001, the bar jumps there
    // and the window with it.
    tick(1);
    EXPECT_EQ(scroll.value(), 4001);
    expectRange(bottom(), 2501, 4001);
}

TEST_F(FollowTest, ClearAfterANarrowerWindowResetsTheScrollBarToTheNewWidth) {
    view.initWindow();
    tick(2000);
    tick(2000, 1.0, 7);
    // Changing the width moves nothing by itself. The clear reads it, sets next_x in the shared
    // cursor back to 0 and gives the bar its new minimum, which a mere move of the window leaves
    // alone.
    cursor.window = 1000;
    view.clearWave();
    EXPECT_EQ(cursor.next_x, 0);
    EXPECT_EQ(scroll.minimum(), 1000);
    EXPECT_EQ(scroll.maximum(), 1000);
    EXPECT_EQ(scroll.value(), 1000);
    expectRange(bottom(), 0, 1000);
    // The clear has to empty hidden curves as well, or their old samples would lie under the
    // columns that are numbered from 0 again.
    for (int n = 1; n <= kSeriesCount; ++n)
        EXPECT_EQ(view.sampleCount(n), 0) << n;

    tick(400); // plotting starts again from column 0
    EXPECT_EQ(view.sampleCount(1), 400);
    expectRange(bottom(), 0, 1000);
}

TEST_F(FollowTest, WindowWidenedByTheDialogIsUsedFromTheNextMove) {
    view.initWindow();
    tick(3000);
    cursor.window = 2000;
    expectRange(bottom(), 1500, 3000); // unchanged until the window moves
    // The new width is counted back from the newest column: 3001 − 2000 = 1001.
    tick(1);
    expectRange(bottom(), 1001, 3001);
    EXPECT_EQ(scroll.minimum(), 1500); // the minimum keeps the old width until a clear
}

TEST_F(FollowTest, WindowBelowOneSampleShowsOneSample) {
    // QCustomPlot ignores a range of zero size, so a width below 1 is drawn as one column left of
    // the bar's value: 0 gives −1 … 0, and −5 gives −6 … −5. The bar itself keeps the width as
    // given.
    for (int width : {0, -5}) {
        cursor.window = width;
        view.initWindow();
        EXPECT_EQ(scroll.value(), width);
        expectRange(bottom(), width - 1, width);
    }
}

TEST_F(FollowTest, RepaintsAtMostOncePerTickAndNotWhenNothingArrived) {
    view.initWindow();
    // The repaints of the start-up must be over before the counter is cleared, or they would be
    // counted as the first tick's.
    settle();
    replots = 0;

    tick(10); // below the maximum: repaint so the new samples show
    settle();
    EXPECT_EQ(replots, 1);

    tick(1600); // past the maximum: the window moves, one repaint
    settle();
    EXPECT_EQ(replots, 2);

    // The column is the one the last step already saw, so nothing is redrawn and the count stays
    // at 2.
    view.followStep(cursor.next_x); // n = m
    settle();
    EXPECT_EQ(replots, 2);

    // These samples take next_x from 1610 to 2610, but the repaint belongs to followStep. That
    // keeps a tick with many samples at the cost of one repaint.
    for (int i = 0; i < 1000; ++i)
        view.addSample(1, cursor.next_x++, i); // adding never repaints
    settle();
    EXPECT_EQ(replots, 2);
}

TEST_F(FollowTest, HiddenChartWaitsWithItsRepaintUntilShown) {
    view.initWindow();
    settle();
    view.hide();
    replots = 0;
    tick(100);
    tick(100);
    settle();
    EXPECT_EQ(replots, 0);
    view.show();
    settle();
    // Showing a widget can bring repaints of its own, so the count has a lower bound and no exact
    // value.
    EXPECT_GE(replots, 1);
}

TEST_F(FollowTest, DrawingDataHoldsOnlyTheWindowAndItsTwoNeighbours) {
    view.initWindow();
    tick(4000);
    view.setSeriesVisible(2, true);
    // The drawing data is checked after a replot because it follows the window and is not the
    // stored history, which still holds all 4000 samples.
    chart.replot();
    const auto drawn = chart.series(1)->data();
    ASSERT_EQ(drawn->size(), 1501); // 2500 … 3999 shown, and 2499 to lead the line in
    EXPECT_EQ(drawn->constBegin()->key, 2499);
    EXPECT_EQ((drawn->constEnd() - 1)->key, 3999);
    EXPECT_EQ(view.sampleCount(1), 4000);

    // The window is now 100 … 1600 with stored samples on both sides, so 99 and 1601 are included
    // and the line runs to both edges. At the newest end above there was no right neighbour to
    // add.
    scroll.setValue(1600);
    chart.replot();
    EXPECT_EQ(chart.series(1)->data()->constBegin()->key, 99);
    EXPECT_EQ((chart.series(1)->data()->constEnd() - 1)->key, 1601);
}

TEST(WaveStorage, SamplesAreSixteenBytesAndBadSeriesNumbersAreIgnored) {
    static_assert(sizeof(QCPGraphData) == 16);
    WaveCursor cursor;
    WaveView view(cursor);
    // 0 and 21 lie just outside the valid numbers 1 … 20. Their samples must not land in a
    // neighbouring curve either, which the counts below would show.
    view.addSample(0, 0, 1);
    view.addSample(21, 0, 1);
    view.addSample(20, 0, 1);
    view.addSample(20, 1, 2);
    EXPECT_EQ(view.sampleCount(20), 2);
    for (int n = 1; n < 20; ++n)
        EXPECT_EQ(view.sampleCount(n), 0);
}

TEST(WaveSeries, StartsWithSeriesOneShownAndDesignColours) {
    WaveCursor cursor;
    WaveView view(cursor);
    for (int n = 1; n <= kSeriesCount; ++n) {
        const WaveGraph* graph = view.chart().series(n);
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->name(), QStringLiteral("Series%1").arg(n));
        EXPECT_EQ(view.seriesVisible(n), n == 1);
        // Series are numbered from 1 but the colour table from 0, hence the n − 1.
        EXPECT_EQ(view.seriesColor(n), DefaultSeriesColors[static_cast<std::size_t>(n - 1)]);
        EXPECT_FALSE(view.seriesDrawAllPoints(n));
        EXPECT_FALSE(graph->antialiased());
    }
    EXPECT_EQ(view.chart().series(1)->qColor(), QColor(0, 146, 152));
    EXPECT_EQ(view.chart().series(20)->qColor(), QColor(255, 255, 255));
    EXPECT_NE(view.findChild<WavePlot*>(QStringLiteral("Chart1")), nullptr);
    EXPECT_NE(view.findChild<QScrollBar*>(QStringLiteral("scr_wave_b")), nullptr);
}

TEST(WaveSeries, AppearanceSettersReachEveryCurve) {
    WaveCursor cursor;
    WaveView view(cursor);
    view.setLineWidth(3);
    view.setDrawAllPoints(true);
    for (int n = 1; n <= kSeriesCount; ++n) {
        const WaveGraph* graph = view.chart().series(n);
        EXPECT_EQ(graph->pen().width(), 3);
        // Adaptive sampling is QCustomPlot's thinning of dense points, so drawing all points means
        // switching it off.
        EXPECT_FALSE(graph->adaptiveSampling());
    }
    EXPECT_EQ(view.lineWidth(), 3);
    EXPECT_TRUE(view.drawAllPoints());

    // Widths are kept as given but drawn within reason.
    view.setSeriesLineWidth(2, -4);
    view.setSeriesLineWidth(3, 1000000);
    EXPECT_EQ(view.seriesLineWidth(2), -4);
    // Qt draws a pen of width 0 one pixel wide at any scale, so the curve stays visible.
    EXPECT_EQ(view.chart().series(2)->pen().width(), 0);
    EXPECT_EQ(view.chart().series(3)->pen().width(), WaveGraph::kMaxDrawnLineWidth);

    // Red is in the low byte here, the reverse of Qt's QRgb, which would read the same number as
    // red.
    view.setSeriesColor(5, 0x00FF0000); // blue in the high byte
    EXPECT_EQ(view.chart().series(5)->pen().color(), QColor(0, 0, 255));
}

} // namespace
} // namespace torvex::test
