// The time axis, the cursors A and B and the wheel zoom through the chart's
// menu, its time-axis dialog and real mouse events.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <cmath>
#include <limits>

#include "ui/wave/chart/chart_gestures.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/overlays/chart_statistics.h"
#include "ui/wave/overlays/cursor_readout.h"
#include "ui/wave/page/time_base_dialog.h"
#include "ui/wave/page/wave_export.h"
#include "wave_fixture.h"

namespace torvex::test {
namespace {

class CursorsTest : public WaveFixture {
protected:
    CursorsTest() {
        view.initWindow();
        settle();
    }

    // Series1 = 2·x at every column up to `columns`.
    void fillLine(int columns) {
        for (int i = 0; i < columns; ++i)
            view.addSample(1, cursor.next_x++, 2.0 * i);
        view.followStep(cursor.next_x);
        settle();
    }

    [[nodiscard]] QPoint atColumn(double column, double fy = 0.5) const {
        return {qRound(chart.xAxis->coordToPixel(column)), plotPoint(0.5, fy).y()};
    }
    // The column a click at `pixel` stands for.
    [[nodiscard]] double columnAt(const QPoint& pixel) const {
        return std::round(chart.xAxis->pixelToCoord(pixel.x()));
    }

    // Chooses the time axis in its dialog, as the operator does.
    void chooseTimeBase(const char* radio, const std::function<void(TimeBaseDialog&)>& fill) {
        chooseFromMenu("act_timebase");
        TimeBaseDialog& dialog = view.menu().timeBaseDialog();
        ASSERT_TRUE(dialog.isVisible());
        QRadioButton* choice = dialog.findChild<QRadioButton*>(QString::fromLatin1(radio));
        ASSERT_TRUE(choice);
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(5, choice->height() / 2));
        ASSERT_TRUE(choice->isChecked());
        fill(dialog);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn_timebaseok")),
                          Qt::LeftButton);
        settle();
        EXPECT_FALSE(dialog.isVisible());
    }

    ChartCursors& cursors = view.cursors();
};

TEST_F(CursorsTest, ClicksPlaceTheCursorsAndTheTableReadsEachShownCurve) {
    view.setSeriesVisible(2, true);
    fillLine(1500);
    for (int x = 0; x < 1500; x += 10)
        view.addSample(2, x, -x); // a curve with a sample every ten columns
    settle();

    // Off: a click does nothing at all.
    const QCPRange before = bottom();
    replots = 0;
    QTest::mouseClick(&chart, Qt::LeftButton, {}, atColumn(300));
    settle();
    EXPECT_EQ(replots, 0);
    EXPECT_FALSE(cursors.a());
    expectRange(bottom(), before.lower, before.upper);

    chooseFromMenu("act_wavecursors");
    ASSERT_TRUE(view.cursorsOn());
    EXPECT_TRUE(view.analysisBetweenCursors());
    // Switched on, they stand at a third and two thirds of the window.
    EXPECT_EQ(cursors.a(), 500);
    EXPECT_EQ(cursors.b(), 1000);

    QSignalSpy moved(&view, &WaveView::analysisRangeChanged);
    const QPoint pa = atColumn(301);
    const QPoint pb = atColumn(807);
    QTest::mouseClick(&chart, Qt::LeftButton, {}, pa);
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::ShiftModifier, pb);
    settle();
    const double a = columnAt(pa);
    const double b = columnAt(pb);
    EXPECT_EQ(cursors.a(), a);
    EXPECT_EQ(cursors.b(), b);
    EXPECT_GE(moved.count(), 2);
    expectRange(bottom(), before.lower, before.upper); // a click is no zoom
    EXPECT_EQ(view.analysisRange().lower, a);
    EXPECT_EQ(view.analysisRange().upper, b);
    EXPECT_EQ(cursors.deltaColumns(), b - a);
    EXPECT_FALSE(cursors.deltaSeconds()); // the axis is in columns

    const auto readings = cursors.readings();
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0].name, "Series1");
    EXPECT_EQ(readings[0].atA, 2 * a);
    EXPECT_EQ(readings[0].atB, 2 * b);
    const auto nearestTen = [](double column) {
        const double below = std::floor(column / 10) * 10;
        return column - below <= 5 ? below : below + 10; // the earlier one on a tie
    };
    EXPECT_EQ(readings[1].atA, -nearestTen(a));
    EXPECT_EQ(readings[1].atB, -nearestTen(b));
    const QStringList lines = cursors.tableLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[2], QString::fromUtf8("Δx=%1").arg(b - a));
    EXPECT_EQ(lines[4],
              QStringLiteral("Series1\t%1\t%2\t%3").arg(2 * a).arg(2 * b).arg(2 * (b - a)));

    // A drag that starts on B's line moves B and zooms nothing.
    const QPoint to = atColumn(1200);
    QTest::mousePress(&chart, Qt::LeftButton, {}, atColumn(b));
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    settle();
    EXPECT_EQ(cursors.b(), columnAt(to));
    EXPECT_EQ(cursors.a(), a);
    expectRange(bottom(), before.lower, before.upper);
    EXPECT_TRUE(chart.leftAxisAutomatic());

    // The table is drawn; off, the picture is the plain chart again.
    const QImage on = chart.grab().toImage();
    chooseFromMenu("act_wavecursors");
    EXPECT_FALSE(view.cursorsOn());
    EXPECT_FALSE(view.analysisBetweenCursors());
    expectRange(view.analysisRange(), before.lower, before.upper);
    chart.replot();
    EXPECT_NE(chart.grab().toImage(), on);
}

TEST_F(CursorsTest, ASamplePeriodGivesTimeAndFrequencyBetweenTheCursors) {
    fillLine(1500);
    chooseTimeBase("rdb_timeperiod", [](TimeBaseDialog& dialog) {
        auto* period = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("edt_sampleperiod"));
        period->selectAll();
        QTest::keyClicks(period, QStringLiteral("2"));
    });
    ASSERT_EQ(view.timeBaseSettings().kind, TimeBaseKind::Period);
    EXPECT_EQ(view.timeBaseSettings().periodMs, 2.0);
    EXPECT_DOUBLE_EQ(*view.timeBase().secondsAt(123), 0.246);

    // The axis counts seconds: 1500 columns are 3 s, ticks every half second.
    chart.replot();
    const QVector<QString> labels = chart.xAxis->tickVectorLabels();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_TRUE(labels.contains(QStringLiteral("1.5 s"))) << labels.join(' ').toStdString();
    const QVector<double> ticks = chart.xAxis->tickVector();
    EXPECT_DOUBLE_EQ(ticks[labels.indexOf(QStringLiteral("1.5 s"))], 750);

    chooseFromMenu("act_wavecursors");
    cursors.place(ChartCursors::Which::A, 250);
    cursors.place(ChartCursors::Which::B, 750);
    EXPECT_DOUBLE_EQ(*cursors.deltaSeconds(), 1.0);
    const QStringList lines = cursors.tableLines();
    EXPECT_EQ(lines[0], QStringLiteral("A\tx=250\tt=0.500 s"));
    EXPECT_EQ(lines[2], QString::fromUtf8("Δx=500\tΔt=1.000 s\t1/Δt=1 Hz"));

    // The read-out says the time too.
    view.setReadoutOn(true);
    EXPECT_EQ(view.readout().headText(100), "x = 100  t = 0.200 s");

    // Back to columns: the axis and the read-out are as before.
    chooseTimeBase("rdb_timecolumns", [](TimeBaseDialog&) {});
    EXPECT_FALSE(view.timeBase().active());
    chart.replot();
    EXPECT_TRUE(chart.xAxis->tickVectorLabels().contains(QStringLiteral("500")));
    EXPECT_EQ(view.readout().headText(100), "x = 100");
}

// Series2 carries the controller's 16-bit millisecond clock, which wraps in
// the middle of the window; frames come every 4 ms, so a column is 4 ms.
TEST_F(CursorsTest, AWrappingClockChannelTimesTheAxisTheCursorsAndTheCsv) {
    constexpr double kStartMs = 65536 - 2000;
    for (int i = 0; i < 1500; ++i) {
        view.addSample(1, cursor.next_x, std::sin(i * 0.1));
        view.addSample(2, cursor.next_x, std::fmod(kStartMs + 4.0 * i, 65536.0));
        ++cursor.next_x;
    }
    view.followStep(cursor.next_x);
    settle();
    chooseTimeBase("rdb_timechannel", [](TimeBaseDialog& dialog) {
        auto* channel = dialog.findChild<QComboBox*>(QStringLiteral("cbb_timechannel"));
        channel->setCurrentIndex(channel->findText(QStringLiteral("Series2")));
        auto* bits = dialog.findChild<QComboBox*>(QStringLiteral("cbb_timebits"));
        bits->setCurrentIndex(bits->findData(16));
    });
    const TimeBaseSettings& chosen = view.timeBaseSettings();
    ASSERT_EQ(chosen.kind, TimeBaseKind::Channel);
    EXPECT_EQ(chosen.channel, 2);
    EXPECT_EQ(chosen.channelBits, 16);
    EXPECT_FALSE(chosen.channelMicros);

    chooseFromMenu("act_wavecursors");
    cursors.place(ChartCursors::Which::A, 400);  // before the wrap (column 500)
    cursors.place(ChartCursors::Which::B, 1150); // after it
    EXPECT_NEAR(*cursors.deltaSeconds(), 750 * 0.004, 1e-9);
    EXPECT_TRUE(cursors.tableLines()[2].endsWith(QString::fromUtf8("1/Δt=0.333333 Hz")));

    // The axis is in seconds of the controller's clock and rises across the wrap.
    chart.replot();
    const QVector<double> ticks = chart.xAxis->tickVector();
    ASSERT_GE(ticks.size(), 3);
    for (int i = 1; i < ticks.size(); ++i)
        EXPECT_GT(ticks[i], ticks[i - 1]);
    const QString first = chart.xAxis->tickVectorLabels().first();
    EXPECT_TRUE(first.endsWith(QStringLiteral(" s"))) << first.toStdString();

    // The CSV keeps the column and adds the clock's time.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("timed.csv"));
    QSignalSpy finished(&view.exporter(), &WaveExport::csvFinished);
    ASSERT_TRUE(view.exporter().startCsv(path, false));
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(60'000)); // it may have come already
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = file.readAll().split('\n');
    EXPECT_EQ(rows[0], "x,t (s),Series1\r");
    const auto timeOf = [&](int column) {
        return rows[static_cast<qsizetype>(column + 1)].split(',').at(1).toDouble();
    };
    EXPECT_NEAR(timeOf(0), kStartMs / 1000, 1e-9);
    EXPECT_NEAR(timeOf(499), (kStartMs + 4 * 499) / 1000, 1e-9);
    EXPECT_NEAR(timeOf(500), (kStartMs + 4 * 500) / 1000, 1e-9); // counter read 0 here
    EXPECT_NEAR(timeOf(1499), (kStartMs + 4 * 1499) / 1000, 1e-9);
}

TEST_F(CursorsTest, TheWheelZoomsTheTimeAxisAndWithCtrlTheValueAxis) {
    fillLine(1500);
    chart.replot(); // the value axis scaled and the plot laid out for its labels
    const QCPRange x0 = bottom();
    const QCPRange y0 = left();
    const QPoint at = atColumn(300, 0.25);
    const double column = chart.xAxis->pixelToCoord(at.x());
    const double value = chart.yAxis->pixelToCoord(at.y());
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, chart.mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&chart, &event);
        settle();
    };

    wheel(120, {});
    const double f = ChartGestures::kWheelZoom;
    EXPECT_NEAR(bottom().lower, column + (x0.lower - column) * f, 1e-6);
    EXPECT_NEAR(bottom().upper, column + (x0.upper - column) * f, 1e-6);
    expectRange(left(), y0.lower, y0.upper);
    wheel(-120, {}); // and back out
    EXPECT_NEAR(bottom().lower, x0.lower, 1e-6);
    EXPECT_NEAR(bottom().upper, x0.upper, 1e-6);

    wheel(240, Qt::ControlModifier);
    EXPECT_NEAR(left().lower, value + (y0.lower - value) * f * f, 1e-6);
    EXPECT_NEAR(left().upper, value + (y0.upper - value) * f * f, 1e-6);
    EXPECT_FALSE(chart.leftAxisAutomatic());
    EXPECT_NEAR(bottom().size(), x0.size(), 1e-6);

    // Undoing a zoom with the mouse brings both axes back, as after a dragged zoom.
    const QPoint from = plotPoint(0.8, 0.8);
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, from - QPoint(40, 40));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, from - QPoint(40, 40));
    settle();
    expectRange(bottom(), x0.lower, x0.upper);
    EXPECT_TRUE(chart.leftAxisAutomatic());
}

// Cursors whose columns hold no sample (a history limit dropped them, a clear
// started afresh) say so; a value read at another column says where; an
// infinity keeps its sign in the table, the read-out and the statistics' note.
TEST_F(CursorsTest, ACursorWithoutASampleSaysSoAndInfinitiesKeepTheirSign) {
    view.setSeriesVisible(2, true);
    fillLine(1500);
    for (int x = 0; x < 1500; x += 10)
        view.addSample(2, x, -x);
    chooseFromMenu("act_wavecursors");
    chooseFromMenu("act_wavestatistics");
    cursors.place(ChartCursors::Which::A, 303);
    cursors.place(ChartCursors::Which::B, 800);
    QStringList lines = cursors.tableLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[5], QStringLiteral("Series2\t-300 @300\t-800\t-500"));

    // The limit keeps the newest 200 samples of each curve: none under A or B.
    view.setSeriesVisible(2, false);
    view.setHistoryLimit(200);
    settle();
    const QString none = QString::fromUtf8("无样本");
    lines = cursors.tableLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], QStringLiteral("Series1\t%1\t%1\t-").arg(none));
    EXPECT_TRUE(view.statistics().rows().empty());
    EXPECT_TRUE(view.statistics().text().contains(QString::fromUtf8("范围内没有样本")));

    // After a clear the new samples begin at column 0: A (303) lies in them, B does not.
    view.setHistoryLimit(0);
    view.clearWave();
    fillLine(400);
    view.addSample(1, 400, std::numeric_limits<double>::infinity());
    view.addSample(1, 401, -std::numeric_limits<double>::infinity());
    view.followStep(402);
    settle();
    lines = cursors.tableLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], QStringLiteral("Series1\t606\t%1\t-").arg(none));
    cursors.place(ChartCursors::Which::A, 400);
    cursors.place(ChartCursors::Which::B, 401);
    EXPECT_EQ(cursors.tableLines()[4], QStringLiteral("Series1\tINF\t-INF\t-INF"));
    EXPECT_EQ(cursors.tableLines(false)[4], QStringLiteral("Series1\tINF\t-INF\t-INF"));
    view.setReadoutOn(true);
    ASSERT_EQ(view.readout().linesAt(401).size(), 1u);
    EXPECT_EQ(view.readout().linesAt(401)[0].text, QStringLiteral("Series1: -INF"));
    // The value range leaves them out and the picture draws them as a gap.
    chart.replot();
    EXPECT_TRUE(std::isfinite(left().lower) && std::isfinite(left().upper));
    EXPECT_LT(left().upper, 1e6);
}

} // namespace
} // namespace torvex::test
