// The write path against a far end that stops reading: writes never wait,
// a full queue refuses at once with one message per run of failures, TX is
// exactly what the far end gets once it reads again, nothing is cut on the
// line, and keyboard control sends no burst of stale frames afterwards.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "link/frames.h"
#include "serial/counted_write.h"
#include "serial/remote_control.h"
#include "serial/send_slots.h"
#include "tests/serial/session_fixture.h"

namespace torvex::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMessageSize = 400;

// Message n: its number in the first two bytes, then a filler that says
// which message it belongs to, so a cut or a mix shows at once.
std::string message(int n) {
    std::string text(kMessageSize, static_cast<char>('a' + n % 26));
    text[0] = static_cast<char>(n >> 8);
    text[1] = static_cast<char>(n & 0xFF);
    return text;
}

class StalledLinkTest : public SessionFixture {
protected:
    void SetUp() override {
        session.swc_commopenChange();
        ASSERT_TRUE(session.isOpen()) << session.lastOpenError();
    }

    // The far end reads again: takes everything until the port has nothing
    // left, counting TX as the window's tick does.
    Bytes readUntilDrained() {
        Bytes got;
        for (int idle = 0; idle < 200;) {
            QCoreApplication::processEvents();
            countSent(port, state.counters);
            const Bytes chunk = pty.readMasterNow();
            got.insert(got.end(), chunk.begin(), chunk.end());
            const bool everythingHanded = port.bytesQueued() == 0;
            if (everythingHanded && got.size() >= static_cast<std::size_t>(state.counters.tx))
                break;
            if (chunk.empty()) {
                ++idle; // the kernel moves pseudo-terminal bytes on its own schedule
                QThread::msleep(5);
            } else {
                idle = 0;
            }
        }
        return got;
    }

    // Writes message after message while the far end does not read, until
    // `refusals` writes were refused. The kernel moves a pseudo-terminal's
    // bytes on its own schedule, so on a busy machine room can appear after a
    // refusal and a later write be taken: that ends a run of failures, and
    // the next refusal starts another. `runs` counts the runs begun.
    std::vector<int> fillUntilRefused(int& next, int refusals, int& runs) {
        std::vector<int> accepted;
        runs = 0;
        bool failing = false;
        for (int refused = 0; refused < refusals; ++next) {
            const std::size_t errorsBefore = view.errors.size();
            const std::uint64_t queuedBefore = port.bytesQueued();
            const std::int32_t txBefore = state.counters.tx;
            sendSlots.CommSend(message(next), false);
            const bool taken =
                port.bytesQueued() + static_cast<std::uint64_t>(state.counters.tx - txBefore) >
                queuedBefore;
            if (taken) {
                accepted.push_back(next);
            } else {
                ++refused;
                runs += failing ? 0 : 1;
            }
            failing = !taken;
            EXPECT_LE(view.errors.size(), errorsBefore + 1);
            QCoreApplication::processEvents();
        }
        return accepted;
    }

    FakeSlotsView slotsView;
    SendSlots sendSlots{port, timers, state, slotsView, alerts};
};

TEST_F(StalledLinkTest, AFullQueueRefusesAtOnceAndTxIsWhatTheFarEndGets) {
    int next = 0;
    int runs = 0;
    const std::vector<int> accepted = fillUntilRefused(next, 50, runs);
    ASSERT_FALSE(accepted.empty());
    // Fifty refusals: one message for each run of failures, not one each
    // (on an idle machine all fifty are one run).
    ASSERT_GE(runs, 1);
    ASSERT_EQ(view.errors.size(), static_cast<std::size_t>(runs));
    EXPECT_EQ(view.errors[0], QtSerialPort::kLineStalledText);
    EXPECT_TRUE(session.isOpen());
    // What waits beyond the driver is bounded, whatever the stall's length.
    EXPECT_LE(port.bytesQueued(), QtSerialPort::kOutputQueueSize + kMessageSize);

    const std::int32_t txBeforeReading = state.counters.tx;
    const Bytes got = readUntilDrained();
    EXPECT_GE(state.counters.tx, txBeforeReading);
    EXPECT_EQ(got.size(), static_cast<std::size_t>(state.counters.tx));

    // Every message taken arrived whole, in order; refused ones never appear.
    ASSERT_EQ(got.size(), accepted.size() * kMessageSize);
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        const std::string expected = message(accepted[i]);
        const std::string arrived(got.begin() + static_cast<long>(i * kMessageSize),
                                  got.begin() + static_cast<long>((i + 1) * kMessageSize));
        EXPECT_EQ(arrived, expected) << "message " << accepted[i];
    }

    // The line moves again: sending resumes by itself, and the next stall is
    // a new run with a message of its own.
    slotsView.slot(1).text = "7E";
    sendSlots.btn_commtxClick(1);
    EXPECT_EQ(pty.readMaster(1), (Bytes{0x7E}));
    const std::size_t errorsBefore = view.errors.size();
    (void)fillUntilRefused(next, 3, runs);
    EXPECT_EQ(view.errors.size(), errorsBefore + static_cast<std::size_t>(runs));
}

TEST_F(StalledLinkTest, ATextLongerThanTheQueueStillGoesOutWhole) {
    const std::string big(3 * QtSerialPort::kOutputQueueSize, 'x');
    sendSlots.CommSend(big, false);
    EXPECT_TRUE(view.errors.empty());
    const Bytes got = readUntilDrained();
    EXPECT_EQ(got.size(), big.size());
    EXPECT_EQ(state.counters.tx, static_cast<std::int32_t>(big.size()));
}

class StalledControlTest : public StalledLinkTest {
protected:
    FakeRemoteView remoteView;
    RemoteControl control{port, timers, state, remoteView, alerts};

    // Tick n moves the cursor to a place of its own, so every frame says
    // which tick built it: throttle counts up in steps of 2 above the origin,
    // yaw (outside the dead zone) counts the rounds of the throttle.
    ControlFrame controlTickAt(int n) {
        remoteView.cursor = {state.keys.origin_x + 40 + n / 500,
                             state.keys.origin_y - (1 + n % 500)};
        control.iThreadTimers1Timer7();
        QCoreApplication::processEvents();
        return buildControlFrame(rcChannels(state.telemetry));
    }

    static int tickOf(const std::uint8_t* frame) {
        const int throttle = frame[3] << 8 | frame[4];
        const int yaw = frame[5] << 8 | frame[6];
        return ((yaw - 1500) / 2 - 40) * 500 + (throttle - 1000) / 2 - 1;
    }
};

TEST_F(StalledControlTest, AStalledLineGetsOnlyTheNewestFrameWhenItMovesAgain) {
    control.swc_keycontrolChange(true);
    // Ticks on until frames have been replaced for 40 ticks: the line is full.
    int n = 0;
    int replacedTicks = 0;
    ControlFrame newest{};
    for (; replacedTicks < 40; ++n) {
        newest = controlTickAt(n);
        if (!view.errors.empty())
            ++replacedTicks;
        ASSERT_LT(n, 100'000) << "the line never filled";
    }
    EXPECT_EQ(view.errors.size(), 1u); // one run of failures, one message
    EXPECT_EQ(view.errors[0], QtSerialPort::kLineStalledText);

    const Bytes got = readUntilDrained();
    ASSERT_EQ(got.size() % kControlFrameSize, 0u);
    EXPECT_EQ(got.size(), static_cast<std::size_t>(state.counters.tx));
    const std::size_t frames = got.size() / kControlFrameSize;
    ASSERT_GE(frames, 2u);
    std::vector<int> ticks;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint8_t* f = got.data() + i * kControlFrameSize;
        EXPECT_EQ(f[31], frameSum(f, 31)) << "frame " << i; // whole frames only
        ticks.push_back(tickOf(f));
    }
    // What the driver took before the stall arrives in order; then the
    // newest frame, and none of the ticks in between.
    for (std::size_t i = 1; i + 1 < frames; ++i)
        EXPECT_EQ(ticks[i], ticks[i - 1] + 1) << "frame " << i;
    EXPECT_EQ(Bytes(got.end() - kControlFrameSize, got.end()), Bytes(newest.begin(), newest.end()));
    EXPECT_GE(ticks[frames - 1] - ticks[frames - 2], 40);

    // The line moves: each tick sends its current frame, and the report is
    // armed again for the next stall.
    for (int i = 0; i < 5; ++i, ++n) {
        const ControlFrame frame = controlTickAt(n);
        EXPECT_EQ(pty.readMaster(kControlFrameSize), Bytes(frame.begin(), frame.end()));
    }
    EXPECT_EQ(view.errors.size(), 1u);
}

TEST_F(StalledLinkTest, AHangUpIsAlwaysTheClearLostDeviceText) {
    // Stalled or idle when the far end goes, the message names the lost
    // device, never a system text left over from a refused write.
    for (const bool stalled : {false, true, false, true, true}) {
        PtyPair line;
        view.texts.portName = line.path();
        view.errors.clear();
        if (session.isOpen())
            session.swc_commopenChange();
        session.swc_commopenChange();
        ASSERT_TRUE(session.isOpen()) << session.lastOpenError();
        if (stalled) {
            int next = 0;
            for (int i = 0; i < 200; ++i)
                sendSlots.CommSend(message(next++), false);
        }
        line.closeMaster();
        for (int i = 0; i < 5; ++i)
            sendSlots.CommSend(message(0), false);
        for (int i = 0; i < 20 && session.isOpen(); ++i) {
            pumpEvents(10);
            tick();
        }
        EXPECT_FALSE(session.isOpen());
        ASSERT_FALSE(view.errors.empty());
        EXPECT_EQ(view.errors.back(), QtSerialPort::kDeviceGoneText) << "stalled " << stalled;
        for (const std::string& text : view.errors)
            EXPECT_EQ(text.find("temporarily"), std::string::npos) << text;
    }
}

} // namespace
} // namespace torvex::testing
