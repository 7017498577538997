// The chart's own tools through its menu and real mouse events: hold, the
// cursor read-out, the history limit and the value axis's range.

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef _WIN32
#include <windows.h>

#include <psapi.h> // needs the types of windows.h
#else
#include <unistd.h>
#endif

#include <cmath>
#include <fstream>
#include <utility>

#include "ui/wave/overlays/cursor_readout.h"
#include "ui/wave/page/wave_export.h"
#include "ui/wave/page/wave_hold.h"
#include "wave/value_text.h"
#include "wave_fixture.h"

namespace torvex::test {
namespace {

class ToolsTest : public WaveFixture {
protected:
    ToolsTest() {
        view.initWindow();
        settle();
    }

    // The x values the chart would draw for Series1 now.
    [[nodiscard]] double lastDrawnX() {
        chart.replot();
        const auto data = chart.series(1)->data();
        return data->isEmpty() ? -1 : (data->constEnd() - 1)->key;
    }
};

TEST_F(ToolsTest, RightClickWithoutADragOpensTheMenuAndARightDragStillPans) {
    tick(3000);
    const QCPRange before = bottom();
    QMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    expectRange(bottom(), before.lower, before.upper);
    menu->close();
    settle();

    const QPoint from = plotPoint(0.5, 0.5);
    QTest::mousePress(&chart, Qt::RightButton, {}, from);
    QTest::mouseMove(&chart, from + QPoint(100, 0));
    QTest::mouseRelease(&chart, Qt::RightButton, {}, from + QPoint(100, 0));
    EXPECT_FALSE(view.menu().menu() && view.menu().menu()->isVisible());
    EXPECT_LT(bottom().upper, before.upper); // dragged right: earlier samples
}

TEST_F(ToolsTest, HoldKeepsStoringWhileThePictureStaysAndReleaseShowsTheNewest) {
    tick(2000, 5.0);
    chooseFromMenu("act_wavehold");
    ASSERT_TRUE(view.held());
    EXPECT_TRUE(view.hold().mark().isVisible());
    const QCPRange heldRange = bottom();
    const QCPRange heldValues = left();
    expectRange(heldRange, 500, 2000);

    // A pan while held is not undone by the ticks that follow.
    const QPoint from = plotPoint(0.5, 0.5);
    QTest::mousePress(&chart, Qt::RightButton, {}, from);
    QTest::mouseMove(&chart, from + QPoint(200, 0));
    QTest::mouseRelease(&chart, Qt::RightButton, {}, from + QPoint(200, 0));
    const QCPRange panned = bottom();
    EXPECT_LT(panned.upper, heldRange.upper);

    settle();
    replots = 0;
    for (int i = 0; i < 30; ++i)
        tick(100, 1000.0); // a big new value must not rescale the held picture
    settle();
    EXPECT_EQ(cursor.next_x, 5000);
    EXPECT_EQ(view.sampleCount(1), 5000);
    expectRange(bottom(), panned.lower, panned.upper);
    EXPECT_EQ(replots, 0);
    EXPECT_EQ(scroll.value(), 2000);
    EXPECT_LE(lastDrawnX(), 1999);
    expectRange(left(), heldValues.lower, heldValues.upper);
    EXPECT_TRUE(view.hold().mark().text().contains(QStringLiteral(" 3000 ")))
        << view.hold().mark().text().toStdString();

    chooseFromMenu("act_wavehold");
    ASSERT_FALSE(view.held());
    EXPECT_FALSE(view.hold().mark().isVisible());
    expectRange(bottom(), 3500, 5000);
    EXPECT_EQ(scroll.value(), 5000);
    EXPECT_EQ(lastDrawnX(), 4999);
    EXPECT_GT(left().upper, 1000); // the value axis sees the new samples again
    tick(10);
    expectRange(bottom(), 3510, 5010); // following again
}

TEST_F(ToolsTest, ScrollBackWhileHeldStaysAndClearEndsTheHold) {
    tick(4000);
    view.setHeld(true);
    scroll.setValue(1500);
    tick(100);
    expectRange(bottom(), 0, 1500);
    view.clearWave();
    EXPECT_FALSE(view.held());
    EXPECT_FALSE(view.hold().mark().isVisible());
    tick(10);
    expectRange(bottom(), 0, 1500);
    EXPECT_EQ(lastDrawnX(), 9);
}

TEST_F(ToolsTest, ReadoutShowsTheStoredValuesUnderTheMouse) {
    view.setSeriesVisible(2, true);
    view.setSeriesVisible(3, true);
    for (int x = 0; x < 1500; ++x) {
        view.addSample(1, x, x * 0.001 + 1e-7); // too fine for data labels
        if (x % 10 == 0)
            view.addSample(2, x, -x * 1000003.0); // a curve with a sample every ten columns
    }
    cursor.next_x = 1500;
    view.followStep(cursor.next_x);
    settle();
    const QPoint at(qRound(chart.xAxis->coordToPixel(733)), plotPoint(0.5, 0.5).y());
    replots = 0;
    QTest::mouseMove(&chart, at); // off: the mouse costs nothing
    settle();
    EXPECT_EQ(replots, 0);
    EXPECT_FALSE(view.readout().column());

    chooseFromMenu("act_wavereadout");
    ASSERT_TRUE(view.readoutOn());
    QTest::mouseMove(&chart, at + QPoint(1, 0));
    QTest::mouseMove(&chart, at);
    settle();
    const int column = view.readout().column().value_or(-1);
    EXPECT_EQ(column, std::lround(chart.xAxis->pixelToCoord(at.x())));
    ASSERT_NEAR(column, 733, 1);
    const auto lines = view.readout().linesAt(column);
    ASSERT_EQ(lines.size(), 2u); // Series3 is shown but holds nothing
    EXPECT_EQ(lines[0].column, column);
    EXPECT_EQ(lines[0].value, chart.series(1)->samples().valueAt(column));
    EXPECT_EQ(lines[0].text.toStdString(), "Series1: " + shortestValueText(column * 0.001 + 1e-7));
    EXPECT_EQ(lines[1].column, 730); // the nearest sample of the sparse curve
    EXPECT_EQ(lines[1].value, -730 * 1000003.0);
    EXPECT_EQ(lines[1].text.toStdString(),
              "Series2: " + shortestValueText(-730 * 1000003.0) + "  @730");

    // The box is drawn: the picture under the mouse changes when the read-out goes off.
    const QImage on = chart.grab().toImage();
    chooseFromMenu("act_wavereadout");
    EXPECT_FALSE(view.readoutOn());
    QTest::mouseMove(&chart, at);
    chart.replot();
    EXPECT_NE(chart.grab().toImage(), on);
    EXPECT_FALSE(view.readout().column());
}

TEST_F(ToolsTest, ReadoutOfAHeldChartReadsWhatItDraws) {
    tick(1000, 2.0);
    view.setHeld(true);
    tick(500, 9.0);
    view.setReadoutOn(true);
    chart.xAxis->setRange(0, 1600); // a zoom out past the held end
    chart.replot();
    QTest::mouseMove(&chart,
                     QPoint(qRound(chart.xAxis->coordToPixel(1200)), plotPoint(0.5, 0.5).y()));
    const auto lines = view.readout().linesAt(1200);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].column, 999);
    EXPECT_EQ(lines[0].value, 2.0);
}

TEST_F(ToolsTest, HistoryLimitFromTheMenuKeepsTheNewestSamplesWithTheirColumns) {
    chooseFromMenu("act_history100000", "menu_historylimit");
    EXPECT_EQ(view.historyLimit(), 100'000);
    view.setSeriesVisible(2, true);
    for (int i = 0; i < 250; ++i) {
        for (int k = 0; k < 1000; ++k) {
            view.addSample(1, cursor.next_x, cursor.next_x % 1000);
            view.addSample(2, cursor.next_x, -0.5 * cursor.next_x);
            ++cursor.next_x;
        }
        view.followStep(cursor.next_x);
    }
    for (int series : {1, 2}) {
        const SampleStore& samples = chart.series(series)->samples();
        ASSERT_EQ(samples.size(), 100'000);
        for (int i : {0, 1, 50'000, 99'999}) {
            const int x = 150'000 + i;
            EXPECT_EQ(samples.keyAt(i), x);
            EXPECT_EQ(samples.valueAt(i), series == 1 ? x % 1000 : -0.5 * x);
        }
    }
    EXPECT_EQ(cursor.next_x, 250'000);
    EXPECT_LT(view.historyBytes(), 2u * 120'000 * 12); // two curves of at most 12 bytes a sample

    QMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    QAction* memory = menu->findChild<QAction*>(QStringLiteral("act_historymemory"));
    ASSERT_TRUE(memory);
    EXPECT_TRUE(memory->text().contains(memoryText(view.historyBytes())));
    menu->close();

    // Back to keeping everything: nothing more is dropped.
    chooseFromMenu("act_history0", "menu_historylimit");
    tick(10);
    EXPECT_EQ(view.sampleCount(1), 100'010);
}

// A limit reached while held takes nothing the held picture shows: it still
// draws, reads out, pans and exports; the held history stores no more once
// it holds twice the limit, and the mark says from where; the release keeps
// the newest samples within the limit again.
TEST_F(ToolsTest, HistoryLimitReachedWhileHeldKeepsTheHeldPicture) {
    chooseFromMenu("act_history100000", "menu_historylimit");
    const auto receive = [this](int columns) {
        for (int i = 0; i < columns; ++i, ++cursor.next_x)
            view.addSample(1, cursor.next_x, cursor.next_x);
        view.followStep(cursor.next_x);
    };
    for (int i = 0; i < 150; ++i)
        receive(1000);
    chooseFromMenu("act_wavereadout");
    chooseFromMenu("act_wavehold");
    ASSERT_TRUE(view.held());
    expectRange(bottom(), 148'500, 150'000);

    for (int i = 0; i < 120; ++i)
        receive(1000); // more than the limit arrives while held
    // Full at twice the limit: what is stored stays, later samples are not stored.
    EXPECT_EQ(view.sampleCount(1), 200'000);
    EXPECT_EQ(chart.series(1)->samples().keyAt(0), 50'000);
    EXPECT_TRUE(
        view.hold().mark().text().contains(QString::fromUtf8("第 250000 列起的新样本未保存")))
        << view.hold().mark().text().toStdString();
    EXPECT_EQ(lastDrawnX(), 149'999);
    const QPoint at(qRound(chart.xAxis->coordToPixel(149'000)), plotPoint(0.5, 0.5).y());
    QTest::mouseMove(&chart, at + QPoint(1, 0));
    QTest::mouseMove(&chart, at);
    const int column = view.readout().column().value_or(-1);
    ASSERT_NEAR(column, 149'000, 2);
    const auto lines = view.readout().linesAt(column);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value, column);

    const QPoint from = plotPoint(0.5, 0.5); // a pan to earlier samples
    QTest::mousePress(&chart, Qt::RightButton, {}, from);
    QTest::mouseMove(&chart, from + QPoint(300, 0));
    QTest::mouseRelease(&chart, Qt::RightButton, {}, from + QPoint(300, 0));
    const QCPRange panned = bottom();
    ASSERT_LT(panned.upper, 150'000);
    chart.replot();
    const auto drawn = chart.series(1)->data();
    ASSERT_FALSE(drawn->isEmpty());
    EXPECT_LE(drawn->constBegin()->key, std::ceil(panned.lower));
    EXPECT_GE((drawn->constEnd() - 1)->key, std::floor(panned.upper));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("held.csv"));
    view.exporter().setPathChooser([&](const QString&, const QString&) { return path; });
    QSignalSpy finished(&view.exporter(), &WaveExport::csvFinished);
    chooseFromMenu("act_exportcsvvisible");
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(60'000)); // it may have come already
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = file.readAll().split('\n');
    const int first = static_cast<int>(std::ceil(panned.lower));
    ASSERT_GT(rows.size(), 1000);
    EXPECT_EQ(rows[1], QByteArray::number(first) + ',' + QByteArray::number(first) + '\r');

    chooseFromMenu("act_wavehold");
    ASSERT_FALSE(view.held());
    EXPECT_EQ(view.sampleCount(1), 100'000);
    EXPECT_EQ(chart.series(1)->samples().keyAt(0), 150'000);
    receive(10);
    EXPECT_EQ(view.sampleCount(1), 100'000);
    EXPECT_EQ(chart.series(1)->samples().keyAt(99'999), 270'009);
    EXPECT_FALSE(view.hold().mark().isVisible());
}

// Column numbers read whole at any size and zoom; a gap reads "NaN" in the
// read-out as it does in the CSV.
TEST_F(ToolsTest, ColumnsReadWholeAndAGapReadsAsInTheCsv) {
    const std::pair<double, double> windows[] = {
        {1'400'120, 1'401'620}, {998'500, 1'000'000}, {99'990'000, 100'000'000}, {0, 1500}};
    for (const auto& [lower, upper] : windows) {
        chart.showWindow(lower, upper);
        for (const double zoomed : {upper, lower + 2.7}) { // as shown, and zoomed to a few columns
            chart.xAxis->setRangeUpper(zoomed);
            chart.replot();
            const QVector<double> ticks = chart.xAxis->tickVector();
            const QVector<QString> labels = chart.xAxis->tickVectorLabels();
            ASSERT_FALSE(ticks.isEmpty());
            for (int i = 0; i < ticks.size(); ++i) {
                EXPECT_EQ(ticks[i], std::round(ticks[i])) << ticks[i];
                EXPECT_EQ(labels[i], QString::number(std::llround(ticks[i])));
            }
        }
    }

    view.addSample(1, 0, std::nan(""));
    const auto lines = view.readout().linesAt(0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QStringLiteral("Series1: NaN"));
}

// Wine's heap keeps a region's freed pages while one small block still lives
// in it (Windows' heap gives back the pages of large free blocks), so there
// the process keeps much of what the clear freed.
bool heapKeepsFreedPages() {
#ifdef _WIN32
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}

// Memory freed by the clear goes back to the system, and the menu says what
// the history and the whole program hold.
TEST_F(ToolsTest, MemoryFreedByClearGoesBackToTheSystem) {
    const auto resident = [] {
#ifdef _WIN32
        PROCESS_MEMORY_COUNTERS counters{};
        ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
        return static_cast<double>(counters.WorkingSetSize);
#else
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        std::size_t residentPages = 0;
        statm >> pages >> residentPages;
        return static_cast<double>(residentPages) * static_cast<double>(::sysconf(_SC_PAGESIZE));
#endif
    };
    for (int n = 2; n <= 4; ++n)
        view.setSeriesVisible(n, true);
    for (int t = 0; t < 1000; ++t) {
        for (int i = 0; i < 1000; ++i, ++cursor.next_x) {
            for (int n = 1; n <= 4; ++n)
                view.addSample(n, cursor.next_x, cursor.next_x * 0.1 + n);
        }
        view.followStep(cursor.next_x);
        if (t % 25 == 0)
            settle(); // replots between the ticks, as in the program
    }
    const double held = static_cast<double>(view.historyBytes());
    ASSERT_GT(held, 40e6);
    const double filled = resident();
    view.clearWave();
    settle();
    const double cleared = resident();
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's allocator keeps freed blocks in quarantine, so the
    // process cannot hand them back; only the menu's figures are checked there.
    (void)filled;
    (void)cleared;
#else
    if (!heapKeepsFreedPages()) {
        EXPECT_LT(cleared, filled - 0.75 * held) << filled << " → " << cleared;
    }
#endif

    QMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    const QAction* memory = menu->findChild<QAction*>(QStringLiteral("act_historymemory"));
    ASSERT_TRUE(memory);
    EXPECT_TRUE(memory->text().startsWith(QString::fromUtf8("历史占用内存 0 KB · 程序共 ")))
        << memory->text().toStdString();
    menu->close();
}

TEST_F(ToolsTest, ValueAxisFitsTheVisibleWindowWhenChosen) {
    view.addSample(1, 0, 50000); // an old outlier
    for (int x = 1; x < 5000; ++x)
        view.addSample(1, x, x % 2 ? 10 : -10);
    cursor.next_x = 5000;
    view.followStep(cursor.next_x);
    chart.replot();
    EXPECT_GT(left().upper, 50000);

    chooseFromMenu("act_fitvisible", "menu_valueaxis");
    EXPECT_TRUE(chart.fitVisible());
    chart.replot();
    EXPECT_LT(left().upper, 11);
    EXPECT_GT(left().upper, 10);
    EXPECT_LT(left().lower, -10);

    scroll.setValue(1500); // the outlier in view again
    chart.replot();
    EXPECT_GT(left().upper, 50000);

    chooseFromMenu("act_fitall", "menu_valueaxis");
    EXPECT_FALSE(chart.fitVisible());
}

// One corrupted float flattens every curve with the automatic value axis;
// the menu's reset forgets it at once, and the axis goes on as before.
TEST_F(ToolsTest, ResetRangeForgetsAnOutlierAndTheAxisGoesOnAsBefore) {
    const auto sine = [](int x) { return std::sin(x * 0.02); };
    for (int x = 0; x < 5000; ++x)
        view.addSample(1, x, x == 4990 ? double(3.4e38f) : sine(x));
    cursor.next_x = 5000;
    view.followStep(cursor.next_x);
    // Rows of the plot where the curve is drawn, left of the outlier's column
    // (its spike is a line through every row).
    const auto curveRows = [this] {
        chart.replot();
        const QImage image = chart.grab().toImage();
        const QRect plot = chart.axisRect()->rect();
        const QRgb curve = chart.series(1)->qColor().rgb();
        const int spike = qRound(chart.xAxis->coordToPixel(4990));
        int rows = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y) {
            for (int x = plot.left(); x < spike - 5; ++x) {
                if (image.pixel(x, y) == curve) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    chart.replot();
    EXPECT_GT(left().upper, 1e38);
    EXPECT_LE(curveRows(), 3); // a flat line

    chooseFromMenu("act_resetrange", "menu_valueaxis");
    chart.replot();
    EXPECT_GT(left().upper, 1);
    EXPECT_LT(left().upper, 1.2);
    EXPECT_LT(left().lower, -1);
    EXPECT_GT(left().lower, -1.2);
    EXPECT_GT(curveRows(), chart.axisRect()->height() * 3 / 4);
    EXPECT_DOUBLE_EQ(view.chart().series(1)->sample(4990).value, double(3.4e38f)); // still stored

    // Fitting the visible window leaves it out too, where the window's edge
    // cuts through the samples summed with it.
    chooseFromMenu("act_fitvisible", "menu_valueaxis");
    scroll.setValue(4995);
    chart.replot();
    EXPECT_LT(left().upper, 1.2);

    // New samples count as always: a large one widens the axis, another
    // corrupted one flattens the curves again until the next reset.
    chooseFromMenu("act_fitall", "menu_valueaxis");
    tick(1, 50.0);
    chart.replot();
    EXPECT_GT(left().upper, 50);
    EXPECT_LT(left().upper, 60);
    tick(1, 3.4e38f);
    chart.replot();
    EXPECT_GT(left().upper, 1e38);
    chooseFromMenu("act_resetrange", "menu_valueaxis");
    chart.replot();
    EXPECT_GT(left().upper, 50);
    EXPECT_LT(left().upper, 60);

    // A zoomed value axis is automatic again after the reset.
    chart.setLeftAxisAutomatic(false);
    chart.yAxis->setRange(-1000, 1000);
    chooseFromMenu("act_resetrange", "menu_valueaxis");
    EXPECT_TRUE(chart.leftAxisAutomatic());
    chart.replot();
    EXPECT_LT(left().upper, 60);
}

} // namespace
} // namespace torvex::test
