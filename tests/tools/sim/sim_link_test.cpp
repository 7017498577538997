#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "serial/remote_control.h"
#include "tests/serial/session_fixture.h"
#include "tests/tools/sim/demo_receive.h"
#include "tests/tools/sim/sim_process.h"

namespace torvex::testing {
namespace {

constexpr int kCounterSeries = 3; // channel 3 carries the demo frame's counter

struct RecordingSink final : RxSink {
    void addSample(int series, double, double y) override {
        if (series == kCounterSeries)
            counters.push_back(static_cast<int>(y));
    }
    void setDebugLed(int, bool) override { ++leds; }
    void setDebugNumber(int, int) override { ++numbers; }
    std::vector<int> counters;
    int leds = 0;
    int numbers = 0;
};

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The program's side: a session on the simulator's port, the receive tick
// with the demo frame mapped onto channels 1 … 5.
class SimLink : public ::testing::Test {
protected:
    SimLink() { receiveDemoFrame(state, switches); }

    void openOn(const std::string& name) {
        view.texts.portName = name;
        session.swc_commopenChange();
        ASSERT_TRUE(session.isOpen()) << name << ": " << session.lastOpenError();
    }

    void tick() {
        pipeline.CommRxProcess(port, switches);
        if (session.handleDeviceLoss())
            ++closesByLoss;
    }

    // Ticks every 40 ms for `ms`, the event loop running in between as in the window.
    void runTicks(int ms, bool eventLoop = true) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            tickOnce(eventLoop);
        }
    }
    void tickOnce(bool eventLoop = true) {
        if (eventLoop)
            pumpEvents(40);
        else
            QThread::msleep(40);
        tick();
    }
    // Ticks until `done` holds; the limit only keeps a broken run from hanging.
    template <typename Predicate> bool tickUntil(Predicate done, bool eventLoop = true) {
        QElapsedTimer guard;
        guard.start();
        while (!done()) {
            if (guard.elapsed() > kGiveUpMs)
                return false;
            tickOnce(eventLoop);
        }
        return true;
    }
    // Holds the simulator, started held (--start-held), and ticks until the
    // window has counted every byte it wrote; `rxAtStart` is the window's
    // count when it went on. Returns the summary of the hold.
    QJsonObject holdAndDrain(SimProcess& sim, std::int64_t rxAtStart, bool eventLoop = true) {
        const QJsonObject held = sim.hold();
        EXPECT_FALSE(held.isEmpty()) << "the simulator did not report its hold";
        const std::int64_t target = rxAtStart + held["bytes_sent"].toInteger();
        EXPECT_TRUE(tickUntil([&] { return state.counters.rx >= target; }, eventLoop));
        EXPECT_EQ(state.counters.rx, target) << "the window counted more than was sent";
        return held;
    }

    static constexpr int kGiveUpMs = 30000;

    QtSerialPort port;
    QtPortProber prober;
    RecordingTimers timers;
    LinkState state;
    RecordingSessionView view{{}};
    LinkAlerts alerts{view};
    SerialSession session{port, prober, timers, state, view, alerts, {}};
    RecordingSink sink;
    ReceivePipeline pipeline{state, sink};
    RxSwitches switches;
    int closesByLoss = 0;
};

TEST_F(SimLink, ALinkInTheUsersFolderOpensAndCarriesEveryFrameBothWays) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SimProcess sim({"--link", "ttyTorvex", "--start-held"}, folder.path());
    ASSERT_FALSE(sim.path().isEmpty());
    const QString link = folder.filePath("ttyTorvex");
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.path());

    // Typed as the bare name, from the folder the program runs in.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    openOn("ttyTorvex");
    QDir::setCurrent(previous);
    EXPECT_EQ(view.status, "ttyTorvex:500000:None:8:1");

    const std::int32_t rxAtStart = state.counters.rx;
    sim.resume();
    const auto traced = [&](const char* head) { return countOf(state.pending.rx2_text, head); };
    ASSERT_TRUE(tickUntil([&] {
        return traced("88AF1C ") >= 50 && traced("88AE12 ") >= 10 && sink.numbers >= 2 &&
               sink.counters.size() >= 50;
    }));
    // Every frame the simulator wrote arrived, each kind to its decoder.
    const QJsonObject held = holdAndDrain(sim, rxAtStart);
    const QJsonObject sent = held["sent"].toObject();
    EXPECT_EQ(traced("88AF1C "), sent["flight"].toInt());
    EXPECT_EQ(traced("88AE12 "), sent["rc"].toInt());
    EXPECT_EQ(static_cast<int>(sink.counters.size()), sent["custom"].toInt());
    EXPECT_EQ(sent["debug"].toInt() % 3, 0);
    EXPECT_EQ(sink.numbers, sent["debug"].toInt() / 3);
    EXPECT_EQ(sink.leds, 2 * sink.numbers);
    EXPECT_GE(state.telemetry.voltage, 11.39f);
    EXPECT_LE(state.telemetry.voltage, 12.61f);

    FakeRemoteView remoteView;
    RemoteControl control(port, timers, state, remoteView, alerts);
    control.swc_keycontrolChange(true);
    remoteView.cursor = {remoteView.cursor.x + 100, remoteView.cursor.y - 150};
    state.keys.held_key = kKeyW;
    for (int i = 0; i < 10; ++i)
        control.iThreadTimers1Timer7();
    EXPECT_EQ(state.counters.tx, 320);
    pumpEvents(200); // let the simulator read them

    const QJsonObject summary = sim.terminate();
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_EQ(sim.exitCode(), 0);
    const QJsonObject received = summary["received"].toObject();
    EXPECT_EQ(received["control"].toInt(), 10);
    EXPECT_EQ(received["bad_sums"].toInt(), 0);
    EXPECT_EQ(received["other_bytes"].toInt(), 0);
    const QJsonObject last = summary["last_channels"].toObject();
    EXPECT_EQ(last["throt"].toInt(), 1300);
    EXPECT_EQ(last["yaw"].toInt(), 1700);
    EXPECT_EQ(last["pitch"].toInt(), 1750);
    EXPECT_EQ(last["roll"].toInt(), 1500);
    EXPECT_EQ(last["aux5"].toInt(), 1000);
    EXPECT_FALSE(QFileInfo(link).isSymLink()) << "the link outlived the simulator";

    // The simulator gone is an unplugged adapter: one close, one message.
    EXPECT_TRUE(tickUntil([&] { return !session.isOpen(); }));
    runTicks(120);
    EXPECT_EQ(closesByLoss, 1);
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.status, "串口未打开!");
    EXPECT_FALSE(view.switchOn);
}

// A gap in the demo frame's counter is a lost frame.
void expectUnbroken(const std::vector<int>& counters) {
    int gaps = 0;
    for (std::size_t i = 1; i < counters.size(); ++i) {
        if (counters[i] != (counters[i - 1] + 1) % 65536)
            ++gaps;
    }
    EXPECT_EQ(gaps, 0);
}

TEST_F(SimLink, NothingIsLostAtFiftyKilobytesASecond) {
    for (const bool eventLoop : {true, false}) {
        SCOPED_TRACE(eventLoop ? "event loop between ticks" : "no event loop");
        sink.counters.clear();
        // 2800 frames of 18 bytes a second: 50.4 kB/s, the line rate of 500000
        // baud. Unpaced, and late rather than skipped when the port falls
        // behind: the window has to take every frame, however late.
        SimProcess sim({"--baud", "0", "--custom-hz", "2800", "--flight-hz", "0", "--rc-hz", "0",
                        "--debug-hz", "0", "--send-late", "--start-held"});
        ASSERT_FALSE(sim.path().isEmpty());
        openOn(sim.path().toStdString());
        const std::int32_t rxAtStart = state.counters.rx;
        sim.resume();
        ASSERT_TRUE(tickUntil([&] { return sink.counters.size() >= 2800; }, eventLoop));
        const QJsonObject held = holdAndDrain(sim, rxAtStart, eventLoop);
        EXPECT_EQ(held["skipped"].toObject()["custom"].toInt(), 0);
        EXPECT_EQ(static_cast<int>(sink.counters.size()),
                  held["sent"].toObject()["custom"].toInt());
        ASSERT_FALSE(sink.counters.empty());
        EXPECT_EQ(sink.counters.front(), 0);
        expectUnbroken(sink.counters);
        sim.terminate();
        session.swc_commopenChange();
        if (session.isOpen())
            session.swc_commopenChange();
    }
}

TEST_F(SimLink, PacedBelowItsDemandTheSimulatorSkipsAndTheWindowGetsEveryFrameItSent) {
    // 100 flight frames a second are 3200 bytes: more than 9600 baud carries,
    // so most of them are skipped. The pacing itself is tested on a simulated
    // clock (FrameSourceTest); here the rate is only printed.
    SimProcess sim({"--baud", "9600", "--flight-hz", "100", "--rc-hz", "0", "--debug-hz", "0",
                    "--custom-hz", "0", "--start-held"});
    ASSERT_FALSE(sim.path().isEmpty());
    openOn(sim.path().toStdString());
    const std::int32_t rxAtStart = state.counters.rx;
    sim.resume();
    ASSERT_TRUE(tickUntil([&] { return countOf(state.pending.rx2_text, "88AF1C ") >= 30; }));
    const QJsonObject held = holdAndDrain(sim, rxAtStart);
    const int sent = held["sent"].toObject()["flight"].toInt();
    const int skipped = held["skipped"].toObject()["flight"].toInt();
    EXPECT_EQ(countOf(state.pending.rx2_text, "88AF1C "), sent);
    EXPECT_GT(skipped, 0);
    std::printf("9600 baud: %d flight frames sent, %d skipped, %.0f bytes a second (line: 960)\n",
                sent, skipped, held["bytes_sent"].toDouble() / held["elapsed_s"].toDouble());
}

TEST_F(SimLink, NoiseAndWrongSumsNeverReachTheDecoders) {
    SimProcess sim({"--noise", "200", "--rc-hz", "0", "--seed", "3", "--start-held"});
    ASSERT_FALSE(sim.path().isEmpty());
    openOn(sim.path().toStdString());
    const std::int32_t rxAtStart = state.counters.rx;
    sim.resume();
    ASSERT_TRUE(tickUntil([&] { return countOf(state.pending.rx2_text, "88AF1C ") >= 50; }));
    const QJsonObject sent = holdAndDrain(sim, rxAtStart)["sent"].toObject();
    EXPECT_GT(sent["bad_sum"].toInt(), 0);
    EXPECT_GT(sent["noise_bytes"].toInt(), 0);
    EXPECT_EQ(state.telemetry.rc_throt, 0); // only the bad RC frames carried RC values
    EXPECT_EQ(countOf(state.pending.rx2_text, "88AF1C "), sent["flight"].toInt());
    EXPECT_EQ(static_cast<int>(sink.counters.size()), sent["custom"].toInt());
    expectUnbroken(sink.counters);
}

TEST_F(SimLink, AKilledSimulatorIsOneCloseAndOneMessage) {
    SimProcess sim({});
    ASSERT_FALSE(sim.path().isEmpty());
    openOn(sim.path().toStdString());
    ASSERT_TRUE(tickUntil([&] { return state.counters.rx > 0; }));
    sim.kill();
    EXPECT_TRUE(tickUntil([&] { return !session.isOpen(); }));
    runTicks(200);
    EXPECT_EQ(closesByLoss, 1);
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_FALSE(timers.timerEnabled(kTimerTick));
    EXPECT_TRUE(view.settingsEnabled);
}

TEST(SimProcessTest, SignalsAndDurationEndItWithASummary) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString link = folder.filePath("tty");
    {
        SimProcess sim({"--link", link});
        ASSERT_FALSE(sim.path().isEmpty());
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        const QJsonObject summary = sim.interrupt();
        EXPECT_EQ(sim.exitCode(), 0);
        EXPECT_TRUE(summary.contains("sent"));
        EXPECT_TRUE(summary["last_channels"].isNull());
        EXPECT_FALSE(QFileInfo(link).exists());
    }
    {
        // A stale link from a killed run is replaced; a plain file is not.
        QFile::link("/nonexistent", link);
        SimProcess sim({"--link", link, "--duration", "1.5", "--stats"});
        ASSERT_FALSE(sim.path().isEmpty());
        const QJsonObject summary = sim.waitForExit(10000);
        EXPECT_EQ(sim.exitCode(), 0);
        EXPECT_GE(summary["elapsed_s"].toDouble(), 1.5);
        EXPECT_GE(sim.statsLines().size(), 2);
        EXPECT_GT(summary["sent"].toObject()["flight"].toInt(), 0);
        EXPECT_FALSE(QFileInfo(link).exists());
    }
    {
        QFile file(link);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        SimProcess sim({"--link", link});
        EXPECT_TRUE(sim.path().isEmpty());
        sim.waitForExit(10000);
        EXPECT_NE(sim.exitCode(), 0);
        EXPECT_TRUE(QFileInfo(link).isFile());
    }
}

TEST(SimProcessTest, RunsOnADeviceAtItsRate) {
    // The slave side of a pseudo-terminal stands in for a serial device; the
    // test reads what the simulator sends on the master side.
    PtyPair line;
    SimProcess sim({"--device", QString::fromStdString(line.path()), "--baud", "115200", "--rc-hz",
                    "0", "--debug-hz", "0", "--custom-hz", "0"});
    ASSERT_EQ(sim.path().toStdString(), line.path());
    // The limit only keeps a broken run from hanging: a loaded machine may be
    // slow. A read takes whatever has arrived, so a late reader gets more.
    const std::vector<std::uint8_t> bytes = line.readMaster(320, std::chrono::minutes(1));
    ASSERT_GE(bytes.size(), 320u);
    EXPECT_EQ(line.lineRate(), 115200);

    LinkState state;
    NullSink sink;
    ReceivePipeline pipeline(state, sink);
    RxSwitches switches;
    switches.advancedReceive = true;
    pipeline.processBatch(bytes.data(), bytes.size(), switches);
    EXPECT_TRUE(state.telemetry.updated);
    EXPECT_GE(state.telemetry.voltage, 11.39f);

    // The device unplugged: the simulator ends by itself, with its summary.
    line.closeMaster();
    const QJsonObject summary = sim.waitForExit(60000);
    EXPECT_GT(summary["sent"].toObject()["flight"].toInt(), 0);
    EXPECT_EQ(sim.exitCode(), 1);
}

} // namespace
} // namespace torvex::testing
