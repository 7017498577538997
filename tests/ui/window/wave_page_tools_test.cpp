// The wave page's own tools in the whole window: Space holds the picture,
// the legend names follow the wave mode, and the tools' settings survive a
// restart in their own section.

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "config/settings.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/cursor_readout.h"
#include "ui/wave/page/wave_export.h"
#include "ui/wave/page/wave_view.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "ui/window/side_tabs.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

constexpr int kWavePage = 2;

TEST_F(WindowTest, SpaceOnTheWavePageHoldsAndReleasesWithoutClickingTheFocusedSwitch) {
    TForm1& w = open();
    SwitchLed* waveShow = w.controlBar()->swc_waveshow;
    QTest::mouseClick(waveShow, Qt::LeftButton);
    ASSERT_TRUE(waveShow->isActive());
    waveShow->setFocus(); // as after the click on a real screen
    ASSERT_EQ(w.focusWidget(), waveShow);

    w.pages()->setActivePageIndex(kWavePage);
    key(Qt::Key_Space);
    EXPECT_TRUE(w.waveView()->held());
    EXPECT_TRUE(waveShow->isActive());
    EXPECT_EQ(w.state().keys.held_key, 0); // the key preview saw the press and the release
    key(Qt::Key_Space);
    EXPECT_FALSE(w.waveView()->held());
    EXPECT_TRUE(waveShow->isActive());

    // Elsewhere Space is an ordinary key.
    w.pages()->setActivePageIndex(0);
    waveShow->setFocus();
    key(Qt::Key_Space);
    EXPECT_FALSE(w.waveView()->held());
    EXPECT_FALSE(waveShow->isActive());
}

TEST_F(WindowTest, LegendNamesFollowTheWaveMode) {
    TForm1& w = open();
    WavePlot& chart = w.waveView()->chart();
    const auto name = [&](int n) { return chart.series(n)->name(); };
    EXPECT_EQ(name(1), "Series1");

    QTest::mouseClick(w.controlBar()->swc_flywaveshow, Qt::LeftButton);
    const char* flight[] = {"ACC_X", "ACC_Y", "ACC_Z", "GYRO_X", "GYRO_Y", "GYRO_Z",
                            "MAG_X", "MAG_Y", "MAG_Z", "ROLL",   "PITCH",  "YAW"};
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(name(n), QStringLiteral("Series%1 %2").arg(n).arg(QLatin1String(flight[n - 1])));
    EXPECT_EQ(name(13), "Series13");
    EXPECT_EQ(chart.series(1)->objectName(), "Series1");
    // Every entry still fits on the chart.
    w.pages()->setActivePageIndex(kWavePage);
    chart.replot();
    int entries = 0;
    for (int i = 0; i < chart.legend->itemCount(); ++i) {
        if (const QCPAbstractLegendItem* entry = chart.legend->item(i)) {
            ++entries;
            EXPECT_LE(entry->outerRect().right(), chart.width()) << i;
        }
    }
    EXPECT_EQ(entries, 20);

    // Switching the flight wave off keeps the names of what is stored.
    QTest::mouseClick(w.controlBar()->swc_flywaveshow, Qt::LeftButton);
    EXPECT_EQ(name(10), "Series10 ROLL");
    QTest::mouseClick(w.controlBar()->swc_waveshow, Qt::LeftButton);
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(name(n), QStringLiteral("Series%1").arg(n));
}

// The two wave modes share the curves and the column count; a curve keeps
// the name each sample was stored under, so the CSV and the read-out never
// put custom data under a flight value's name or the other way round.
TEST_F(WindowTest, ModeSwitchKeepsEachSampleUnderTheNameItWasStoredWith) {
    TForm1& w = open();
    WaveView& wave = *w.waveView();
    wave.setSeriesVisible(1, true);
    int& nextX = w.state().wave.next_x;
    const auto receive = [&](int columns, double sign) {
        for (int i = 0; i < columns; ++i, ++nextX)
            wave.addSample(1, nextX, sign * (10 + nextX));
    };
    QTest::mouseClick(w.controlBar()->swc_waveshow, Qt::LeftButton);
    receive(3, 1);
    QTest::mouseClick(w.controlBar()->swc_flywaveshow, Qt::LeftButton);
    receive(2, -1);
    EXPECT_EQ(wave.chart().series(1)->name(), "Series1 ACC_X");
    EXPECT_EQ(wave.readout().linesAt(1).at(0).text, "Series1: 11");
    EXPECT_EQ(wave.readout().linesAt(4).at(0).text, "Series1 ACC_X: -14");

    const auto exported = [&] {
        const QString path = QString::fromStdString((folder / "wave.csv").string());
        QSignalSpy finished(&wave.exporter(), &WaveExport::csvFinished);
        EXPECT_TRUE(wave.exporter().startCsv(path, false));
        EXPECT_TRUE(!finished.isEmpty() || finished.wait(60'000)); // it may have come already
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(exported(), QByteArray("x,Series1,Series1 ACC_X\r\n0,10,\r\n1,11,\r\n2,12,\r\n"
                                     "3,,-13\r\n4,,-14\r\n"));

    // Back to custom data: its samples join the plain name's column.
    QTest::mouseClick(w.controlBar()->swc_waveshow, Qt::LeftButton);
    receive(1, 1);
    EXPECT_EQ(exported(), QByteArray("x,Series1,Series1 ACC_X\r\n0,10,\r\n1,11,\r\n2,12,\r\n"
                                     "3,,-13\r\n4,,-14\r\n5,15,\r\n"));
    // After a clear the curve holds one kind again.
    QTest::mouseClick(w.controlBar()->iswb_clear, Qt::LeftButton);
    receive(1, 1);
    EXPECT_EQ(exported(), QByteArray("x,Series1\r\n0,10\r\n"));
}

TEST_F(WindowTest, WaveToolSettingsComeBackAndStayOutOfAnUntouchedFile) {
    {
        TForm1& w = open();
        EXPECT_TRUE(w.close());
    }
    QFile untouched(QString::fromStdString(settingsFile.string()));
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    EXPECT_FALSE(untouched.readAll().contains("Torvex"));
    untouched.close();
    window.reset();
    {
        TForm1& w = open();
        w.waveView()->setHistoryLimit(1'000'000);
        w.waveView()->setReadoutOn(true);
        w.waveView()->chart().setFitVisible(true);
        EXPECT_TRUE(w.close());
    }
    window.reset();
    TForm1& w = open();
    EXPECT_EQ(w.waveView()->historyLimit(), 1'000'000);
    EXPECT_TRUE(w.waveView()->readoutOn());
    EXPECT_TRUE(w.waveView()->chart().fitVisible());
    Settings stored;
    stored.load(settingsFile);
    EXPECT_EQ(stored.torvex.waveHistoryLimit, 1'000'000);
}

} // namespace
} // namespace torvex::testing
