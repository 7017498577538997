// The simulator printing its values as text lines on a pseudo-terminal, the
// window reading them: every printed line a column, the names from the
// lines in the legend and in an exported CSV's header; and the mixed stream,
// whose binary frames still drive the flight page.

#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "tests/e2e/e2e_fixture.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_export.h"
#include "ui/wave/page/wave_view.h"
#include "ui/window/text_lines_control.h"

namespace torvex::testing {
namespace {

class E2eTextLines : public E2eTest {
protected:
    [[nodiscard]] int samples(int series) { return window->waveView()->sampleCount(series); }
    [[nodiscard]] double sample(int series, int index) {
        return window->waveView()->chart().series(series)->sample(index).value;
    }
    [[nodiscard]] QString legendName(int series) {
        return window->waveView()->chart().series(series)->name();
    }
    // The mode as the operator switches it: the item of the advanced receive pane's menu.
    void switchTextLinesOn() {
        QAction* item = window->textLines()->toggle();
        ASSERT_EQ(item->objectName(), "act_textlines");
        item->trigger();
        ASSERT_TRUE(window->textLines()->isOn());
    }
};

TEST_F(E2eTextLines, EveryPrintedLineIsAColumnAndTheNamesReachTheLegendAndTheCsv) {
    startSim({"--text", "names", "--custom-hz", "200"});
    open();
    switchTextLinesOn();
    setSwitch("swc_waveshow", true);
    for (int series = 1; series <= kDemoItems; ++series)
        window->waveView()->setSeriesVisible(series, true);
    openPort();
    showPage(kWavePage);

    ASSERT_TRUE(waitFor([&] { return samples(kCounterSeries) >= 400; }, 15000));
    closePort();
    // Five values a line, one column a line: the counter steps by one from
    // column to column, without a gap or a line read twice.
    const int columns = window->state().wave.next_x;
    for (int series = 1; series <= kDemoItems; ++series)
        EXPECT_EQ(samples(series), columns) << series;
    int gaps = 0;
    for (int i = 1; i < samples(kCounterSeries); ++i)
        gaps += static_cast<int>(sample(kCounterSeries, i)) !=
                (static_cast<int>(sample(kCounterSeries, i - 1)) + 1) % 65536;
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(window->pipeline().textLines().counts().skipped, 0u);
    // Every line but the first, which may have begun before the port opened.
    EXPECT_EQ(window->pipeline().textLines().counts().lines, static_cast<std::uint64_t>(columns));

    const QStringList names = {"sine", "triangle", "count", "wave", "ms"};
    for (int series = 1; series <= kDemoItems; ++series)
        EXPECT_EQ(legendName(series), names[series - 1]) << series;

    QTemporaryDir out;
    const QString path = out.filePath("lines.csv");
    QSignalSpy finished(&window->waveView()->exporter(), &WaveExport::csvFinished);
    ASSERT_TRUE(window->waveView()->exporter().startCsv(path, false));
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(60'000)); // it may have come already
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.readLine();
    EXPECT_TRUE(header.startsWith("x,sine,triangle,count,wave,ms")) << header.toStdString();

    // The names are kept for the next start.
    window->close();
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }));
    QFile settings(QString::fromStdString(settingsFile.string()));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray saved = settings.readAll();
    EXPECT_TRUE(saved.contains("TextLines=1\r\nChannelName1=sine\r\nChannelName2=triangle\r\n"))
        << saved.right(400).toStdString();
}

TEST_F(E2eTextLines, TheMixedStreamsFramesStillDriveTheFlightPageBesideTheLines) {
    startSim({"--text", "mixed", "--custom-hz", "100", "--flight-hz", "100"});
    open();
    switchTextLinesOn();
    setSwitch("swc_rx2", true);
    setSwitch("swc_waveshow", true);
    openPort();
    // Where the reader met the stream (inside a frame, perhaps) a line or two
    // may be skipped, as many as the frame's bytes hold line ends; from then
    // on every line between the frames is read.
    ASSERT_TRUE(waitFor([&] { return samples(kCounterSeries) >= 20; }, 15000));
    const std::uint64_t skippedAtStart = window->pipeline().textLines().counts().skipped;
    ASSERT_TRUE(waitFor([&] { return samples(kCounterSeries) >= 150; }, 15000));
    ASSERT_TRUE(waitFor([&] { return window->state().telemetry.voltage > 0; }, 5000));
    closePort();
    EXPECT_EQ(legendName(kCounterSeries), "count");
    EXPECT_EQ(window->pipeline().textLines().counts().skipped, skippedAtStart);
    int gaps = 0;
    for (int i = 1; i < samples(kCounterSeries); ++i)
        gaps += static_cast<int>(sample(kCounterSeries, i)) !=
                (static_cast<int>(sample(kCounterSeries, i - 1)) + 1) % 65536;
    EXPECT_EQ(gaps, 0);
    EXPECT_GT(window->pipeline().textLines().counts().frames, 100u);
}

} // namespace
} // namespace torvex::testing
