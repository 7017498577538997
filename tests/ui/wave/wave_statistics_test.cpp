// Statistics of the shown curves over the visible window or between the
// cursors, through the chart's menu, with curves whose answers are known.

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>
#include <numbers>

#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/overlays/chart_statistics.h"
#include "wave/curve_statistics.h"
#include "wave_fixture.h"

namespace torvex::test {
namespace {

class StatisticsTest : public WaveFixture {
protected:
    StatisticsTest() {
        view.initWindow();
        settle();
    }
};

// Series1: 1 + 3·sin(2π x / 100), fifteen whole periods in the window of 1500
// columns; Series2: a ramp with a gap.
TEST_F(StatisticsTest, ASineOfKnownAmplitudeGivesItsMeanDeviationRmsAndPeaks) {
    view.setSeriesVisible(2, true);
    for (int x = 0; x < 1500; ++x) {
        view.addSample(1, x, 1 + 3 * std::sin(2 * std::numbers::pi * x / 100));
        view.addSample(2, x, x == 700 ? NAN : x);
    }
    cursor.next_x = 1500;
    view.followStep(cursor.next_x);
    settle();
    replots = 0;
    chooseFromMenu("act_wavestatistics");
    ASSERT_TRUE(view.statisticsOn());

    const auto check = [](const CurveStatistics& s, int count) {
        EXPECT_EQ(s.count, count);
        EXPECT_NEAR(s.mean, 1, 1e-9);
        EXPECT_NEAR(s.stdDev, 3 / std::sqrt(2.0), 1e-9);
        EXPECT_NEAR(s.rms, std::sqrt(4.5 + 1), 1e-9);
        EXPECT_NEAR(s.max, 4, 1e-12);
        EXPECT_NEAR(s.min, -2, 1e-12);
        EXPECT_NEAR(s.peakToPeak(), 6, 1e-12);
    };
    auto rows = view.statistics().rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Series1");
    check(rows[0].stats, 1500);
    // The ramp 0 … 1499 without 700: the gap is no sample.
    EXPECT_EQ(rows[1].stats.count, 1499);
    EXPECT_NEAR(rows[1].stats.mean, (1499.0 * 1500 / 2 - 700) / 1499, 1e-9);
    EXPECT_EQ(rows[1].stats.min, 0);
    EXPECT_EQ(rows[1].stats.max, 1499);

    // Between the cursors: two whole periods, 200 … 399.
    chooseFromMenu("act_wavecursors");
    view.cursors().place(ChartCursors::Which::B, 200);
    view.cursors().place(ChartCursors::Which::A, 399); // in either order
    rows = view.statistics().rows();
    check(rows[0].stats, 200);
    EXPECT_EQ(rows[1].stats.min, 200);
    EXPECT_EQ(rows[1].stats.max, 399);

    // Copied as text: the range, the headings and one line per curve in full precision.
    chooseFromMenu("act_copystatistics");
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QString::fromUtf8("统计（光标 A–B）x=200…399"));
    EXPECT_EQ(lines[1], QString::fromUtf8("曲线\t点数\t最小\t最大\t平均\t标准差\tRMS\t峰峰值"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Series2\t200\t200\t399\t299.5\t")))
        << lines[3].toStdString();
    EXPECT_EQ(lines[3].split('\t').size(), 8);

    // The table is drawn; off, the picture is the plain chart again.
    chooseFromMenu("act_wavecursors");
    chart.replot();
    const QImage on = chart.grab().toImage();
    chooseFromMenu("act_wavestatistics");
    EXPECT_FALSE(view.statisticsOn());
    chart.replot();
    EXPECT_NE(chart.grab().toImage(), on);
}

// A curve's figures are kept from one repaint to the next: a repaint alone
// works nothing out again, while new samples in the range, a moved cursor, a
// cleared and refilled curve come out at once; a spike the value axis leaves
// out as an outlier is still one of the samples.
TEST_F(StatisticsTest, FiguresFollowNewSamplesAndTheRangeAndARepaintAloneRecomputesNothing) {
    const auto ramp = [&](int from, int to) { // Series1 = x
        for (int x = from; x < to; ++x)
            view.addSample(1, x, x);
        cursor.next_x = to;
        view.followStep(cursor.next_x);
        settle();
    };
    ramp(0, 1000);
    chooseFromMenu("act_wavestatistics");
    ChartStatistics& statistics = view.statistics();
    const auto figures = [&] {
        const auto rows = statistics.rows();
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? CurveStatistics{} : rows[0].stats;
    };
    EXPECT_EQ(figures().count, 1000);
    EXPECT_EQ(figures().max, 999);
    const int computed = statistics.computations();
    EXPECT_GE(computed, 1);
    chart.replot();
    chart.replot();
    EXPECT_EQ(figures().count, 1000);
    EXPECT_EQ(statistics.computations(), computed);

    ramp(1000, 1100); // into the visible window
    EXPECT_EQ(figures().count, 1100);
    EXPECT_EQ(figures().mean, 549.5);

    chooseFromMenu("act_wavecursors");
    view.cursors().place(ChartCursors::Which::A, 100);
    view.cursors().place(ChartCursors::Which::B, 199);
    settle();
    EXPECT_EQ(figures().count, 100);
    EXPECT_EQ(figures().mean, 149.5);
    const int between = statistics.computations();
    ramp(1100, 1200); // beyond B
    chart.replot();
    EXPECT_EQ(figures().count, 100);
    EXPECT_EQ(statistics.computations(), between);
    view.cursors().step(ChartCursors::Which::B, 1);
    EXPECT_EQ(figures().count, 101);
    EXPECT_EQ(figures().max, 200);

    view.addSample(1, 1200, 1e30);
    cursor.next_x = 1201;
    view.followStep(cursor.next_x);
    view.cursors().place(ChartCursors::Which::B, 1200);
    chooseFromMenu("act_resetrange", "menu_valueaxis");
    EXPECT_EQ(figures().max, 1e30);
    EXPECT_EQ(figures().count, 1101);

    // As many samples again after a clear, other values.
    view.clearWave();
    for (int x = 0; x < 1201; ++x)
        view.addSample(1, x, -1);
    cursor.next_x = 1201;
    view.followStep(cursor.next_x);
    settle();
    EXPECT_EQ(figures().count, 1101);
    EXPECT_EQ(figures().max, -1);
}

} // namespace
} // namespace torvex::test
