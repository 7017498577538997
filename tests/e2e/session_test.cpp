// A session with the simulated controller as the operator has it: the port
// opened with its switch, the receive displays, a custom frame layout typed
// into the editor, the instruments, the send slots, keyboard control, the
// close the open port refuses, and the settings back after a restart.

#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSpinBox>
#include <QStringList>

#include "config/settings.h"
#include "tests/e2e/e2e_fixture.h"
#include "tools/sim/demo_layout.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_settings_dialog.h"
#include "ui/wave/page/wave_view.h"
#include "ui/widgets/analog_output.h"
#include "ui/widgets/integer_output.h"
#include "ui/widgets/led_round.h"
#include "ui/widgets/seven_segment.h"

namespace torvex::testing {
namespace {

class E2eSession : public E2eTest {
protected:
    [[nodiscard]] double readout(const char* name) { return find<AnalogOutput>(name)->value(); }
    [[nodiscard]] int integer(const char* name) { return find<IntegerOutput>(name)->value(); }
    [[nodiscard]] double digits(const char* name) { return find<SevenSegment>(name)->value(); }
    [[nodiscard]] int samples(int series) { return window->waveView()->sampleCount(series); }
    [[nodiscard]] double sample(int series, int index) {
        return window->waveView()->chart().series(series)->sample(index).value;
    }
};

TEST_F(E2eSession, BasicAndAdvancedReceiveAndTheFlightPageFollowTheController) {
    startSim({"--flight-hz", "100", "--rc-hz", "20", "--debug-hz", "10", "--custom-hz", "0"});
    open();
    setSwitch("swc_flywaveshow", true);
    openPort();
    EXPECT_EQ(panel(StatusPanels::kPort),
              QString::fromStdString(linkPath.string()) + ":500000:None:8:1");
    setSwitch("swc_rxtx1", true);
    setSwitch("swc_rx2", true);
    showPage(kAdvancedPage);
    setSwitch("swc_fixframeshow", true);

    ASSERT_TRUE(waitFor([&] { return window->state().counters.rx > 6000; }, 15000));
    run(100);
    // Basic receive: the hex echo and the byte counter.
    const QString echo = paneText("RichEdit_rx1").remove(QChar::ParagraphSeparator).remove('\n');
    EXPECT_TRUE(echo.contains("88AF1C")) << echo.left(200).toStdString();
    EXPECT_TRUE(echo.contains("88AE12"));
    EXPECT_EQ(panel(StatusPanels::kRx), QStringLiteral("RX:%1").arg(window->state().counters.rx));
    // Advanced receive: the traces of the fixed frames, never a wrong sum.
    const QString traces = paneText("RichEdit_rx2");
    EXPECT_TRUE(traces.contains(QRegularExpression("(^|\\n)88AF1C [0-9A-F]{4} ")));
    EXPECT_TRUE(traces.contains(QRegularExpression("(^|\\n)88AE12 [0-9A-F]{4} ")));
    EXPECT_FALSE(traces.contains("-S-"));

    // The flight page: the simulator's attitude, sensors, battery and sticks.
    showPage(kFlightPage);
    run(200);
    EXPECT_LE(std::abs(digits("isa_roll")), 30.01);
    EXPECT_LE(std::abs(digits("isa_pitch")), 20.01);
    EXPECT_LE(std::abs(digits("isa_yaw")), 180.01);
    const double accX = readout("iao_accx"), accY = readout("iao_accy"), accZ = readout("iao_accz");
    const double g = std::sqrt(accX * accX + accY * accY + accZ * accZ);
    EXPECT_NEAR(g, 4096, 250) << accX << " " << accY << " " << accZ;
    EXPECT_NEAR(readout("iao_magz"), -400, 40);
    EXPECT_GE(readout("iao_votage"), 11.39);
    EXPECT_LE(readout("iao_votage"), 12.61);
    EXPECT_TRUE(panel(StatusPanels::kVoltage).startsWith(QString::fromUtf8("电压:1")));
    for (const char* stick : {"iio_throt", "iio_yaw", "iio_roll", "iio_pitch"}) {
        EXPECT_GE(integer(stick), 1090) << stick;
        EXPECT_LE(integer(stick), 1910) << stick;
    }
    for (const char* aux : {"iio_aux1", "iio_aux2", "iio_aux3", "iio_aux4", "iio_aux5"})
        EXPECT_TRUE(integer(aux) == 1000 || integer(aux) == 1500 || integer(aux) == 2000) << aux;
    const Telemetry& t = window->state().telemetry;
    EXPECT_EQ(integer("iio_throt"), t.rc_throt);
    EXPECT_EQ(readout("iao_accz"), t.acc_z);

    // The flight wave: twelve curves, one sample each per flight-status frame.
    const int flightFrames = samples(1);
    EXPECT_GE(flightFrames, 100);
    EXPECT_EQ(window->state().wave.next_x, flightFrames);
    for (int series = 2; series <= 12; ++series)
        EXPECT_EQ(samples(series), flightFrames) << series;
    EXPECT_EQ(samples(13), 0);

    // The debug sheet: one lit LED walking on, the step count in the outputs.
    int lit = 0;
    int highestStep = 0;
    for (int i = 1; i <= 6; ++i) {
        lit += window->controlBar()->debugLed(i)->isActive() ? 1 : 0;
        highestStep = std::max(highestStep, window->controlBar()->debugNumber(i)->value());
    }
    EXPECT_EQ(lit, 1);
    EXPECT_GE(highestStep, 5);

    const QJsonObject summary = sim->terminate();
    const int steps = summary["sent"].toObject()["debug"].toInt() / 3;
    EXPECT_LT(highestStep, steps);
}

TEST_F(E2eSession, ACustomLayoutEnteredInTheEditorIsDecodedShownAndPlotted) {
    startSim({"--flight-hz", "50", "--rc-hz", "0", "--debug-hz", "0", "--custom-hz", "200"});
    open();
    enterDemoLayout();
    setSwitch("swc_datashow", true);
    setSwitch("swc_rx2", true);
    setSwitch("swc_rxshow", true);
    setSwitch("swc_waveshow", true);
    openPort();
    showPage(kAdvancedPage);

    ASSERT_TRUE(waitFor([&] { return samples(1) >= 400; }, 15000));
    run(100);
    // Every series of the five items has one sample per frame, in step.
    const int frames = window->state().wave.next_x;
    for (int series = 1; series <= kDemoItems; ++series)
        EXPECT_EQ(samples(series), frames) << series;
    // The counter runs without a gap; the others stay in their ranges.
    const int count = samples(kCounterSeries);
    int gaps = 0;
    for (int i = 1; i < count; ++i) {
        const int previous = static_cast<int>(sample(kCounterSeries, i - 1));
        if (static_cast<int>(sample(kCounterSeries, i)) != (previous + 1) % 65536)
            ++gaps;
        EXPECT_LE(std::abs(sample(1, i)), 1000.0);
        EXPECT_LE(std::abs(sample(2, i)), 1000.0);
        EXPECT_LE(std::abs(sample(4, i)), 3.31);
    }
    EXPECT_EQ(gaps, 0);
    // Milliseconds since the simulator started: growing with the frames.
    EXPECT_GT(sample(5, count - 1), sample(5, 0));
    // The wave follows the newest sample.
    EXPECT_GE(window->waveView()->scrollBar().value(), frames - 1);

    // The data pane lists channel 3's values: consecutive counter values.
    QStringList lines = paneText("RichEdit_datashow")
                            .split(QRegularExpression("[\\n\\x{2029}]"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 20);
    lines = lines.mid(1); // the first may have lost its start to the pane's capacity
    int unbroken = 0;
    for (qsizetype i = 1; i < lines.size(); ++i)
        unbroken += lines[i].toInt() == lines[i - 1].toInt() + 1 ? 1 : 0;
    EXPECT_GE(unbroken, lines.size() - 2) << lines.join(",").left(300).toStdString();
    // Custom frames are traced as their items.
    EXPECT_TRUE(
        paneText("RichEdit_rx2")
            .contains(QRegularExpression("(^|\\n)88A10E [0-9A-F]{4} [0-9A-F]{4} "
                                         "[0-9A-F]{4} [0-9A-F]{8} [0-9A-F]{8} [0-9A-F]{2}")));

    const QJsonObject summary = sim->terminate();
    EXPECT_GE(summary["sent"].toObject()["custom"].toInt(), frames);
}

TEST_F(E2eSession, SendSlotTextArrivesAtTheController) {
    startSim({"--flight-hz", "0", "--rc-hz", "0", "--debug-hz", "0", "--custom-hz", "0"});
    open();
    openPort();
    typeInto(find<QPlainTextEdit>("Memo_tx1"), "01 02 7F FE");
    click(find<QPushButton>("btn_commtx1"));
    typeInto(find<QPlainTextEdit>("Memo_tx2"), "Torvex");
    click(find<QRadioButton>("rdb_commtx2chr"));
    click(find<QPushButton>("btn_commtx2"));
    // A whole frame in hex: the controller sees a well-formed frame.
    typeInto(find<QPlainTextEdit>("Memo_tx3"), "88 A5 02 01 02 32");
    click(find<QPushButton>("btn_commtx3"));
    EXPECT_TRUE(waitFor([&] { return panel(StatusPanels::kTx) == "TX:16"; }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    run(300);

    const QJsonObject received = sim->terminate()["received"].toObject();
    EXPECT_EQ(received["bytes"].toInt(), 16);
    EXPECT_EQ(received["other_bytes"].toInt(), 10);
    EXPECT_EQ(received["other_frames"].toInt(), 1);
    EXPECT_EQ(received["bad_sums"].toInt(), 0);
    EXPECT_EQ(received["control"].toInt(), 0);
}

TEST_F(E2eSession, KeyboardControlFramesArriveAtFiftyAsecondAndEndCentred) {
    startSim(
        {"--flight-hz", "0", "--rc-hz", "0", "--debug-hz", "0", "--custom-hz", "0", "--stats"});
    open();
    openPort();
    // Each tick of the 20 ms control timer sends one frame; switching off
    // sends one more, centred. The rate is the scheduler's (tested on its
    // own); here it is only printed.
    int controlTicks = 0;
    const QMetaObject::Connection tickWatch =
        QObject::connect(&window->timers(), &ThreadTimers::timeout, window.get(), [&](int timer) {
            if (timer == kTimerKeyControl)
                ++controlTicks;
        });
    QElapsedTimer on;
    clickSwitch("swc_keycontrol");
    on.start();
    EXPECT_EQ(window->timers().timerInterval(kTimerKeyControl), 20);
    EXPECT_EQ(window->pages()->ActivePageIndex(), kFlightPage);
    run(1500);
    // Key 1 steps AUX1 once per press, however long it is held.
    const int aux1Before = window->state().telemetry.rc_aux1;
    QTest::keyPress(window->windowHandle(), Qt::Key_1);
    run(300);
    QTest::keyRelease(window->windowHandle(), Qt::Key_1);
    const int aux1After = window->state().telemetry.rc_aux1;
    EXPECT_EQ(aux1After, aux1Before == 1000 ? 1500 : aux1Before == 1500 ? 2000 : 1000);
    EXPECT_EQ(integer("iio_aux1"), aux1After);
    run(1500);
    clickSwitch("swc_keycontrol");
    const double seconds = on.elapsed() / 1000.0;
    QObject::disconnect(tickWatch);
    EXPECT_FALSE(window->timers().timerEnabled(kTimerKeyControl));
    run(300);

    const QJsonObject summary = sim->terminate();
    const QJsonObject received = summary["received"].toObject();
    std::printf("control frames: %d in %.2f s, %.1f a second\n", received["control"].toInt(),
                seconds, received["control"].toInt() / seconds);
    EXPECT_GT(controlTicks, 0);
    EXPECT_EQ(received["control"].toInt(), controlTicks + 1);
    EXPECT_EQ(received["bad_sums"].toInt(), 0);
    EXPECT_EQ(received["other_bytes"].toInt(), 0);
    EXPECT_EQ(received["bytes"].toInt(), 32 * received["control"].toInt());
    EXPECT_EQ(panel(StatusPanels::kTx), QStringLiteral("TX:%1").arg(received["bytes"].toInt()));
    const QJsonObject last = summary["last_channels"].toObject();
    ASSERT_EQ(last.size(), 9);
    for (auto it = last.begin(); it != last.end(); ++it)
        EXPECT_EQ(it.value().toInt(), 1500) << it.key().toStdString();

    // While control was on, AUX1 arrived first as it was and then stepped.
    QList<int> aux1Seen;
    for (const QString& line : sim->statsLines()) {
        const QJsonObject channels =
            QJsonDocument::fromJson(line.toUtf8()).object()["last_channels"].toObject();
        if (!channels.isEmpty() &&
            (aux1Seen.isEmpty() || aux1Seen.back() != channels["aux1"].toInt()))
            aux1Seen << channels["aux1"].toInt();
    }
    ASSERT_GE(aux1Seen.size(), 2);
    EXPECT_EQ(aux1Seen[0], aux1Before);
    EXPECT_EQ(aux1Seen[1], aux1After);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(E2eSession, CloseIsRefusedWhileOpenAndEveryChangedSettingIsBackAfterARestart) {
    startSim({"--flight-hz", "20", "--rc-hz", "0", "--debug-hz", "0", "--custom-hz", "20"});
    open();
    enterDemoLayout();
    setSwitch("swc_datashow", true);
    setSwitch("swc_datasumcheck", false);
    showPage(kBasicPage);
    typeInto(find<QPlainTextEdit>("Memo_tx4"), "hello world");
    click(find<QRadioButton>("rdb_commtx4chr"));
    replaceText(find<QLineEdit>("Edit_commtx4time"), "250");
    click(find<QCheckBox>("ckb_commtx4autosend"));
    click(find<QRadioButton>("rdb_commrx1chr"));
    chooseText("tcomcbb_parity", "None"); // the simulator's line stays 8N1
    chooseText("tcomcbb_stopbits", "2");
    setSwitch("swc_rxtx1", true);
    setSwitch("swc_rx2", true);
    setSwitch("swc_rxshow", true);
    setSwitch("swc_waveshow", true);
    openPort();
    showPage(kWavePage);
    // The wave settings dialog (F9 on the wave page): window, line width,
    // every point, the scale of curve 4.
    key(Qt::Key_F9);
    QDialog* dialog = window->waveSettingsDialog();
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
    auto* pointCount = dialog->findChild<QSpinBox*>("iint_axes_b_x");
    pointCount->selectAll();
    QTest::keyClicks(pointCount, "3000");
    replaceText(dialog->findChild<QComboBox*>("cbb_linewith")->lineEdit(), "2");
    click(dialog->findChild<QCheckBox*>("chk_drawallpoints"));
    auto* scale = dialog->findChild<QDoubleSpinBox*>("iang_wavezoom4");
    scale->selectAll();
    QTest::keyClicks(scale, "300");
    click(dialog->findChild<QPushButton*>("btn_ok"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window->state().wave.window, 3000);
    run(200);

    // While the port is open the close is refused: the window stays, nothing is written.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    EXPECT_EQ(window->state().CloseBlinkCount, TForm1::kBlinkTicks);
    run(200);
    EXPECT_LT(window->state().CloseBlinkCount, TForm1::kBlinkTicks);
    closePort();
    EXPECT_EQ(window->state().CloseBlinkCount, 0);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(std::filesystem::exists(settingsFile));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    window.reset();

    // A new window on the same file.
    open();
    EXPECT_EQ(window->pages()->ActivePageIndex(), kWavePage);
    EXPECT_EQ(find<QComboBox>("cbb_comname")->currentText(),
              QString::fromStdString(linkPath.string()));
    EXPECT_EQ(find<QComboBox>("cbb_baudrate")->currentText(), "500000");
    EXPECT_EQ(find<QComboBox>("tcomcbb_stopbits")->currentText(), "2");
    EXPECT_EQ(find<QComboBox>("tcomcbb_parity")->currentText(), "None");
    EXPECT_TRUE(find<QRadioButton>("rdb_commrx1chr")->isChecked());
    EXPECT_EQ(find<QPlainTextEdit>("Memo_tx4")->toPlainText(), "hello world");
    EXPECT_TRUE(find<QRadioButton>("rdb_commtx4chr")->isChecked());
    EXPECT_EQ(find<QLineEdit>("Edit_commtx4time")->text(), "250");
    EXPECT_TRUE(find<QCheckBox>("ckb_commtx4autosend")->isChecked());
    for (const char* name : {"swc_rxtx1", "swc_rx2", "swc_rxshow", "swc_waveshow"})
        EXPECT_TRUE(switchOn(name)) << name;
    EXPECT_FALSE(switchOn("swc_datasumcheck"));
    const FrameDef& frame = window->state().frames[sim::kDemoFrameIndex];
    EXPECT_TRUE(frame.Enabled);
    for (int item = 0; item < kDemoItems; ++item) {
        EXPECT_EQ(frame.ItemType[static_cast<std::size_t>(item)], sim::kDemoItemTypes[item]);
        EXPECT_EQ(window->state().channels[item].SourceFrame, sim::kDemoFrameIndex);
        EXPECT_EQ(window->state().channels[item].SourceItem, item);
    }
    EXPECT_EQ(window->state().wave.window, 3000);
    EXPECT_EQ(window->waveView()->lineWidth(), 2);
    EXPECT_TRUE(window->waveView()->drawAllPoints());
    EXPECT_EQ(window->state().channels[3].Scale, 300.0f);
    // The editor shows what was stored: frame 1 with its item types.
    showPage(kAdvancedPage);
    EXPECT_TRUE(find<QCheckBox>("ckb_framenable")->isChecked());
    EXPECT_EQ(find<QComboBox>("cbb_framedata4")->currentText(), "Float");

    // The session runs again on the restored port without typing it.
    clickSwitch("swc_commopen");
    EXPECT_TRUE(window->session().isOpen()) << window->session().lastOpenError();
    EXPECT_TRUE(waitFor([&] { return samples(1) > 5; }, 10000));
    closePort();
}

} // namespace
} // namespace torvex::testing
