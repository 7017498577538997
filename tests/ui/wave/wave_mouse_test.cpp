// The mouse on the chart, with real mouse events: data labels, legend,
// zoom and restore, pan, axis scroll.

#include <QImage>
#include <QTest>

#include "ui/wave/chart/chart_gestures.h"
#include "ui/wave/chart/series_legend_item.h"
#include "wave_fixture.h"

namespace torvex::test {
namespace {

// Sends mouse events through QTest to a shown chart and checks the outcome through the view's
// flags, the axis ranges or the pixels of a grabbed image. The MouseTest constructor loads 1500
// samples of Series1, so a test starts with a bottom axis of 0 to 1500 and a curve at known
// places. Helpers turn data coordinates or fractions of the plot into pixels with the axes as they
// are at that moment, so a zoom, pan or legend change makes earlier points stale. Expected ranges
// are therefore worked out before the gesture and compared after it.
const QColor kLabelFill(255, 255, 225);

class MouseTest : public WaveFixture {
protected:
    MouseTest() {
        view.initWindow();
        // Series1 is a flat line at 10 with a step down to 0 after x 1000.
        for (int x = 0; x < 1500; ++x)
            view.addSample(1, x, x <= 1000 ? 10 : 0);
        // addSample does not move the cursor, so it is set to the first free x by hand. 1500 also
        // equals the window's width, so following it scrolls nothing yet.
        cursor.next_x = 1500;
        // The automatic value axis takes its range during a replot; without this one pointOnCurve
        // would map y through a stale range.
        chart.replot();
    }

    // Does not replot, so pending samples or layout changes are not reflected. Rounding can miss
    // the curve by up to half a pixel on either axis.
    [[nodiscard]] QPoint pointOnCurve(double x, double y) const {
        return {qRound(chart.xAxis->coordToPixel(x)), qRound(chart.yAxis->coordToPixel(y))};
    }

    // The halfway move gives the gesture an intermediate position, and the last move and the
    // release share the end point.
    void drag(Qt::MouseButton button, QPoint from, QPoint to) {
        QTest::mousePress(&chart, button, {}, from);
        QTest::mouseMove(&chart, (from + to) / 2);
        QTest::mouseMove(&chart, to);
        QTest::mouseRelease(&chart, button, {}, to);
    }

    // Replots first so that setters called just before take effect. Only exact matches of the fill
    // colour count, not text or blended edges, so callers compare with zero or a rough bound, not
    // with an exact number.
    [[nodiscard]] int labelPixels() {
        chart.replot();
        const QImage image = chart.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == kLabelFill ? 1 : 0;
        return count;
    }
};

TEST_F(MouseTest, CtrlPressOnACurveTogglesItsLabelsAndAPlainClickDoesNot) {
    const QPoint onCurve = pointOnCurve(500, 10);
    // This baseline shows that nothing else in the chart is painted in the fill colour.
    EXPECT_EQ(labelPixels(), 0);

    QTest::mouseClick(&chart, Qt::LeftButton, {}, onCurve);
    EXPECT_FALSE(view.dataLabelsVisible(1));

    QTest::mouseClick(&chart, Qt::LeftButton, Qt::ControlModifier, onCurve);
    EXPECT_TRUE(view.dataLabelsVisible(1));
    const int shown = labelPixels();
    EXPECT_GT(shown, 0);

    QTest::mouseClick(&chart, Qt::LeftButton, Qt::ControlModifier, onCurve);
    EXPECT_FALSE(view.dataLabelsVisible(1));
    EXPECT_EQ(labelPixels(), 0);

    // Only Ctrl counts, not the button.
    QTest::mouseClick(&chart, Qt::RightButton, Qt::ControlModifier, onCurve);
    EXPECT_TRUE(view.dataLabelsVisible(1));
    QTest::mouseClick(&chart, Qt::RightButton, Qt::ControlModifier, onCurve);
    EXPECT_FALSE(view.dataLabelsVisible(1));

    // Away from any curve Ctrl does nothing.
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::ControlModifier, pointOnCurve(500, 5));
    // Value 5 lies midway between the levels 10 and 0, and x 500 is far from the step near x 1000,
    // so no part of Series1 is close.
    EXPECT_FALSE(view.dataLabelsVisible(1));
}

TEST_F(MouseTest, LabelsAreThinnedToWhatFitsTheWindow) {
    view.setDataLabelsVisible(1, true);
    // At a modest 40 fill pixels a label, 1500 labels would give 60000 pixels.
    const int everyPointWouldNeed = 1500 * 40; // far more than the chart's width allows
    const int drawn = labelPixels();
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, everyPointWouldNeed);
    // Hidden curves draw no labels.
    view.setSeriesVisible(1, false);
    EXPECT_EQ(labelPixels(), 0);
}

TEST_F(MouseTest, HiddenCurveIsNotHitByCtrlClick) {
    // Computed before hiding, so the click lands where the curve was drawn.
    const QPoint onCurve = pointOnCurve(500, 10);
    view.setSeriesVisible(1, false);
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::ControlModifier, onCurve);
    EXPECT_FALSE(view.dataLabelsVisible(1));
}

TEST_F(MouseTest, DoubleClickTogglesTheLegendAndTheLegendGivesBackItsRow) {
    ASSERT_TRUE(view.legendVisible());
    const int withLegend = chart.axisRect()->height();
    // The flat part at 10 runs near the top, so 0.8 of the height is empty plot. The point is
    // computed again for the second double click because the plot has grown by then.
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, plotPoint(0.5, 0.8));
    EXPECT_FALSE(view.legendVisible());
    // The layout is recomputed in a replot; without it the height would still be the old one.
    chart.replot();
    EXPECT_GT(chart.axisRect()->height(), withLegend);
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, plotPoint(0.5, 0.8));
    EXPECT_TRUE(view.legendVisible());
    chart.replot();
    EXPECT_EQ(chart.axisRect()->height(), withLegend);
}

TEST_F(MouseTest, LegendEntryClickShowsAndHidesItsSeries) {
    // Legend items count from 0, so item 2 belongs to Series3.
    auto* entry = qobject_cast<SeriesLegendItem*>(chart.legend->item(2));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->graph()->name(), QStringLiteral("Series3"));
    const QPoint box = entry->outerRect().topLeft() + QPoint(6, entry->outerRect().height() / 2);
    QTest::mouseClick(&chart, Qt::LeftButton, {}, box);
    EXPECT_TRUE(view.seriesVisible(3));
    QTest::mouseClick(&chart, Qt::LeftButton, {}, box);
    EXPECT_FALSE(view.seriesVisible(3));

    view.setLegendVisible(false); // a hidden legend takes no clicks
    QTest::mouseClick(&chart, Qt::LeftButton, {}, box);
    // The series was already hidden, so a click that got through would show it and fail here.
    EXPECT_FALSE(view.seriesVisible(3));
}

TEST_F(MouseTest, DragToLowerRightZoomsRepeatedlyAndUpperLeftRestores) {
    const QPoint a = plotPoint(0.2, 0.2);
    const QPoint b = plotPoint(0.6, 0.7);
    const double x0 = chart.xAxis->pixelToCoord(a.x());
    const double x1 = chart.xAxis->pixelToCoord(b.x());
    // Pixel y grows downwards, so the higher point a gives the larger value and becomes the upper
    // end of the range.
    const double yTop = chart.yAxis->pixelToCoord(a.y());
    const double yBottom = chart.yAxis->pixelToCoord(b.y());
    const QCPRange autoLeft = left();

    drag(Qt::LeftButton, a, b);
    EXPECT_NEAR(bottom().lower, x0, 1e-9);
    EXPECT_NEAR(bottom().upper, x1, 1e-9);
    EXPECT_NEAR(left().lower, yBottom, 1e-9);
    EXPECT_NEAR(left().upper, yTop, 1e-9);
    EXPECT_FALSE(chart.leftAxisAutomatic());

    const QCPRange firstZoom = bottom();
    drag(Qt::LeftButton, plotPoint(0.3, 0.3), plotPoint(0.5, 0.5));
    EXPECT_GT(bottom().lower, firstZoom.lower);
    EXPECT_LT(bottom().upper, firstZoom.upper);

    // One drag to the upper left undoes both zooms at once, not just the last.
    drag(Qt::LeftButton, plotPoint(0.7, 0.7), plotPoint(0.4, 0.4));
    expectRange(bottom(), 0, 1500);
    EXPECT_TRUE(chart.leftAxisAutomatic());
    chart.replot();
    expectRange(left(), autoLeft.lower, autoLeft.upper);
}

TEST_F(MouseTest, ShortOrSidewaysDragsChangeNothing) {
    const QPoint a = plotPoint(0.5, 0.5);
    // One pixel below the threshold on one side and 100 on the other: both sides must be long
    // enough for a zoom.
    const int tooShort = ChartGestures::kMinZoomDrag - 1;
    drag(Qt::LeftButton, a, a + QPoint(tooShort, 100));
    drag(Qt::LeftButton, a, a + QPoint(100, tooShort));
    drag(Qt::LeftButton, a, a + QPoint(100, -100)); // towards the upper right
    expectRange(bottom(), 0, 1500);
    EXPECT_TRUE(chart.leftAxisAutomatic());
}

TEST_F(MouseTest, ZoomOfTheBottomAxisLastsUntilTheWindowMoves) {
    drag(Qt::LeftButton, plotPoint(0.2, 0.2), plotPoint(0.6, 0.7));
    const QCPRange zoomedLeft = left();
    view.followStep(cursor.next_x); // n = m: no move, zoom stays
    EXPECT_LT(bottom().size(), 1500);

    for (int i = 0; i < 10; ++i)
        view.addSample(1, cursor.next_x++, 3);
    view.followStep(cursor.next_x);
    // Ten samples take next_x from 1500 to 1510, so the window becomes 10 to 1510 and the bottom
    // zoom is gone.
    expectRange(bottom(), cursor.next_x - 1500, cursor.next_x);
    chart.replot();
    expectRange(left(), zoomedLeft.lower, zoomedLeft.upper); // until the zoom is undone
}

TEST_F(MouseTest, RightDragPansBothAxesWithTheMouse) {
    const QCPRange startBottom = bottom();
    const QCPRange startLeft = left();
    const QRect area = chart.axisRect()->rect();
    drag(Qt::RightButton, plotPoint(0.5, 0.5), plotPoint(0.5, 0.5) + QPoint(100, 50));
    // The data follows the mouse, so moving right lowers the bottom range: with a plot 500 pixels
    // wide, 100 pixels give -100 * 1500 / 500 = -300. Moving down raises the left range, hence the
    // positive sign of dy.
    const double dx = -100.0 * startBottom.size() / area.width();
    const double dy = 50.0 * startLeft.size() / area.height();
    EXPECT_NEAR(bottom().lower, startBottom.lower + dx, 1e-9);
    EXPECT_NEAR(left().lower, startLeft.lower + dy, 1e-9);
    EXPECT_FALSE(chart.leftAxisAutomatic());
}

TEST_F(MouseTest, DraggingOnAnAxisScrollsOnlyThatAxis) {
    const QRect area = chart.axisRect()->rect();
    const QCPRange startLeft = left();
    // Eight pixels below the plot, on the axis itself; inside the plot the same left drag would be
    // judged as a zoom.
    const QPoint onBottomAxis(area.center().x(), area.bottom() + 8);
    drag(Qt::LeftButton, onBottomAxis, onBottomAxis + QPoint(-88, 0));
    EXPECT_NEAR(bottom().lower, 88.0 * 1500 / area.width(), 1e-9);
    expectRange(left(), startLeft.lower, startLeft.upper);
    EXPECT_TRUE(chart.leftAxisAutomatic());

    // Taken after the first scroll, so the second drag is checked against the already shifted
    // bottom axis.
    const QCPRange startBottom = bottom();
    const QPoint onLeftAxis(area.left() - 10, area.center().y());
    drag(Qt::LeftButton, onLeftAxis, onLeftAxis + QPoint(0, 40));
    expectRange(bottom(), startBottom.lower, startBottom.upper);
    EXPECT_NEAR(left().lower, startLeft.lower + 40.0 * startLeft.size() / area.height(), 1e-9);
}

} // namespace
} // namespace torvex::test
