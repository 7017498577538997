// The program's session over each kind of network link, with torvex-sim on
// the far end of a loopback socket: every frame it sent decoded, RX equal to
// its bytes, control frames and send slots back to it byte for byte.
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "net/tcp_server_link.h"
#include "net/udp_link.h"
#include "serial/counted_write.h"
#include "serial/link_factory.h"
#include "serial/remote_control.h"
#include "tests/serial/session_fixture.h"
#include "tests/tools/sim/demo_receive.h"
#include "tests/tools/sim/sim_process.h"

namespace torvex::testing {
namespace {

// Series index that carries the demo frame's running counter, so each sample on it stands for one
// decoded custom frame.
constexpr int kCounterSeries = 3;

// Keeps the counter value of each custom frame in arrival order and tallies debug numbers. The
// vector's size is therefore a frame count, and its elements show which frames came.
struct CountingSink final : RxSink {
    void addSample(int series, double, double y) override {
        if (series == kCounterSeries)
            counters.push_back(static_cast<int>(y));
    }
    void setDebugLed(int, bool) override {}
    void setDebugNumber(int, int) override { ++numbers; }
    std::vector<int> counters;
    int numbers = 0;
};

// The search restarts one character past each hit, not past the whole match, so overlapping
// matches would count too.
int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// One row per link kind and direction. connect() branches on simListens alone: when it is null,
// programListens and simConnects must both be set.
struct LinkCase {
    const char* label;
    // The simulator listens and the program connects to the name it prints;
    // or the program listens (on loopback, port 0) and the simulator
    // connects to the port it got.
    const char* simListens;   // the simulator's option when it listens
    const char* programListens; // the program's name when it listens
    const char* simConnects;  // the simulator's option then
};

class SimNet : public ::testing::TestWithParam<LinkCase> {
protected:
    // The members are already built when this body runs, so the demo frame's layout is in place
    // before a link opens.
    SimNet() { receiveDemoFrame(state, switches); }

    // One round of the program's receive work. Bytes are taken before the loss check, so data that
    // came ahead of a disconnect is still offered to the pipeline.
    void tick() {
        pipeline.CommRxProcess(port, switches);
        countSent(port, state.counters);
        if (session.handleDeviceLoss())
            ++closesByLoss;
    }
    // The condition is tested before the first wait and after each tick, so one that already holds
    // returns at once. The 30 s limit turns a stalled link into a failed assertion instead of a
    // hang.
    template <typename Predicate> bool tickUntil(Predicate done) {
        QElapsedTimer guard;
        guard.start();
        while (!done()) {
            if (guard.elapsed() > 30000)
                return false;
            pumpEvents(40);
            tick();
        }
        return true;
    }
    void openOn(const std::string& name) {
        view.texts.portName = name;
        session.open();
        ASSERT_TRUE(session.isOpen()) << name << ": " << session.lastOpenError();
    }
    // Starts the simulator (held) and opens the program's end of the link.
    void connect(const LinkCase& c, QStringList simArguments) {
        // Held from the start, the simulator lets a test note the RX counter before the first
        // frame is sent.
        simArguments << "--start-held";
        if (c.simListens) {
            sim = std::make_unique<SimProcess>(simArguments << c.simListens << "0");
            ASSERT_FALSE(sim->path().isEmpty());
            openOn(sim->path().toStdString());
        } else {
            // The program must listen first here: port 0 lets the system pick a free port, and the
            // simulator needs that number on its command line.
            openOn(c.programListens);
            const std::uint16_t listening =
                port.current() && dynamic_cast<TcpServerLink*>(port.current())
                    ? dynamic_cast<TcpServerLink*>(port.current())->listeningPort()
                    : dynamic_cast<UdpLink*>(port.current())->localPort();
            ASSERT_NE(listening, 0);
            sim = std::make_unique<SimProcess>(
                simArguments << c.simConnects << QStringLiteral("127.0.0.1:%1").arg(listening));
            ASSERT_FALSE(sim->path().isEmpty());
        }
    }

    std::unique_ptr<LinkPort> owned = makeLinkPort();
    LinkPort& port = *owned;
    QtPortProber prober;
    RecordingTimers timers;
    LinkState state;
    RecordingSessionView view{{}};
    LinkAlerts alerts{view};
    SerialSession session{port, prober, timers, state, view, alerts, {}};
    CountingSink sink;
    ReceivePipeline pipeline{state, sink};
    RxSwitches switches;
    // Declared after the session and port, so it is destroyed before them: the simulator is gone
    // by the time the program's end is torn down.
    std::unique_ptr<SimProcess> sim;
    int closesByLoss = 0;
};

TEST_P(SimNet, EveryFrameArrivesAndControlAndSlotBytesGoBack) {
    const LinkCase c = GetParam();
    // An ASSERT inside connect() leaves only that helper, so the wrapper is what stops this test.
    ASSERT_NO_FATAL_FAILURE(connect(c, {}));
    const std::int32_t rxAtStart = state.counters.rx;
    sim->resume();
    const auto traced = [&](const char* head) { return countOf(state.pending.rx2_text, head); };
    ASSERT_TRUE(tickUntil([&] {
        // Waits until all three frame kinds have been seen in quantity, so the exact comparisons
        // below can't pass on empty counts.
        return traced("88AF1C ") >= 50 && traced("88AE12 ") >= 10 && sink.counters.size() >= 50;
    })) << view.status;
    EXPECT_EQ(session.openPending(), false);

    // Nothing ticks while hold() waits, so bytes still on the way are collected by the next
    // tickUntil.
    const QJsonObject held = sim->hold();
    ASSERT_FALSE(held.isEmpty());
    // RX runs on across the whole session, so the target is relative: with 200 counted at the
    // start and 5000 bytes sent, it is 5200.
    const std::int64_t target = rxAtStart + held["bytes_sent"].toInteger();
    ASSERT_TRUE(tickUntil([&] { return state.counters.rx >= target; }));
    // The wait above ends at the target or beyond it. This extra round gives surplus bytes time to
    // show, which the equality check then catches.
    pumpEvents(100);
    tick();
    EXPECT_EQ(state.counters.rx, target) << "RX counts exactly the bytes sent";
    const QJsonObject sent = held["sent"].toObject();
    EXPECT_EQ(traced("88AF1C "), sent["flight"].toInt());
    EXPECT_EQ(traced("88AE12 "), sent["rc"].toInt());
    EXPECT_EQ(static_cast<int>(sink.counters.size()), sent["custom"].toInt());
    // One debug number is expected for every three debug frames, rounded down: 7 frames give 2.
    EXPECT_EQ(sink.numbers, sent["debug"].toInt() / 3);

    FakeRemoteView remoteView;
    RemoteControl control(port, timers, state, remoteView, alerts);
    control.swc_keycontrolChange(true);
    remoteView.cursor = {remoteView.cursor.x + 100, remoteView.cursor.y - 150};
    state.keys.held_key = kKeyW;
    for (int i = 0; i < 10; ++i) {
        control.iThreadTimers1Timer7();
        pumpEvents(20); // 50 Hz, one datagram each
    }
    // Six bytes that form no control frame; the simulator must report them under other_bytes.
    const std::vector<std::uint8_t> slot = {'s', 'l', 'o', 't', '\r', '\n'};
    ASSERT_TRUE(sendCounted(port, slot, state.counters, alerts));
    pumpEvents(100);
    // Runs countSent once more before the TX counter is compared.
    tick();
    // Ten timer calls at 32 bytes each, plus the six slot bytes.
    EXPECT_EQ(state.counters.tx, 320 + 6);

    const QJsonObject summary = sim->terminate();
    ASSERT_FALSE(summary.isEmpty());
    const QJsonObject received = summary["received"].toObject();
    EXPECT_EQ(received["control"].toInt(), 10);
    EXPECT_EQ(received["bad_sums"].toInt(), 0);
    EXPECT_EQ(received["other_bytes"].toInt(), 6);
    EXPECT_EQ(summary["last_channels"].toObject()["throt"].toInt(), 1300);
    EXPECT_TRUE(view.errors.empty());
}

// The label becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Loopback, SimNet,
    ::testing::Values(LinkCase{"TcpToTheSimulator", "--tcp-listen", nullptr, nullptr},
                      LinkCase{"UdpToTheSimulator", "--udp-listen", nullptr, nullptr},
                      LinkCase{"TcpFromTheSimulator", nullptr, "tcp-server://127.0.0.1:0", "--tcp"},
                      LinkCase{"UdpFromTheSimulator", nullptr, "udp-server://127.0.0.1:0", "--udp"}),
    [](const auto& info) { return std::string(info.param.label); });

using SimNetTcp = SimNet;

// A plain fixture test under its own suite name. It has no parameter, so GetParam() must not be
// called and the link case is passed by hand.
TEST_F(SimNetTcp, ASimulatorThatGoesMidStreamIsOneLostLinkAndTheNextOneIsNew) {
    ASSERT_NO_FATAL_FAILURE(connect({"", "--tcp-listen", nullptr, nullptr}, {}));
    sim->resume();
    ASSERT_TRUE(tickUntil([&] { return sink.counters.size() >= 30; }));
    // SIGKILL gives the simulator no chance to say goodbye; the program learns of the end only
    // from the socket.
    sim->kill();
    ASSERT_TRUE(tickUntil([&] { return !session.isOpen(); }));
    // Ten further rounds after the close, so a loss reported a second time would raise
    // closesByLoss above 1.
    for (int i = 0; i < 10; ++i) {
        pumpEvents(40);
        tick();
    }
    EXPECT_EQ(closesByLoss, 1);
    // Must be an ASSERT, because the next line indexes the first element.
    ASSERT_EQ(view.errors.size(), 1U);
    EXPECT_NE(view.errors[0].find("closed the connection"), std::string::npos) << view.errors[0];
    EXPECT_EQ(view.status, kStatusClosed);

    // A new simulator: counted from its first frame, nothing of the old twice.
    const std::size_t before = sink.counters.size();
    // Replaces the dead process. The session, sink and counters stay the same, so everything below
    // is measured against values noted before the resume.
    ASSERT_NO_FATAL_FAILURE(connect({"", "--tcp-listen", nullptr, nullptr}, {}));
    const std::int32_t rxAtStart = state.counters.rx;
    sim->resume();
    ASSERT_TRUE(tickUntil([&] { return sink.counters.size() >= before + 30; }));
    const QJsonObject held = sim->hold();
    const std::int64_t target = rxAtStart + held["bytes_sent"].toInteger();
    ASSERT_TRUE(tickUntil([&] { return state.counters.rx >= target; }));
    EXPECT_EQ(state.counters.rx, target);
    // The simulator's count covers only its own run, so the samples from the earlier one are
    // subtracted.
    EXPECT_EQ(static_cast<int>(sink.counters.size() - before),
              held["sent"].toObject()["custom"].toInt());
    // With 34 samples from the first run, this is element 34. A leftover partial frame that
    // swallowed the new run's first frame would make it nonzero.
    EXPECT_EQ(sink.counters[before], 0) << "the new simulator's first frame";
}

} // namespace
} // namespace torvex::testing
