/*
 * Drives keyboard control by calling its switch and timer handlers by hand, then compares the
 * bytes that reach the far end of a pseudo-terminal. Switching on arms the timer and sets the
 * origin, a tick turns cursor and held key into a frame, and switching off sends a centred frame.
 * The fixture's port, timers, link state and alerts are shared with the session, so the counters
 * and messages show the side effects.
 */
#include <gtest/gtest.h>

#include "serial/remote_control.h"
#include "tests/serial/session_fixture.h"

namespace torvex::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

class RemoteControlTest : public SessionFixture {
protected:
    Bytes frameOnWire() { return pty.readMaster(kControlFrameSize, std::chrono::seconds(2)); }

    FakeRemoteView remoteView;
    RemoteControl control{port, timers, state, remoteView, alerts};
};

TEST_F(RemoteControlTest, SwitchOnSendsTheFirstFrameAndSwitchOffCentresEverything) {
    session.swc_commopenChange();
    ASSERT_TRUE(session.isOpen());
    control.swc_keycontrolChange(true);
    EXPECT_TRUE(timers.timerEnabled(kTimerKeyControl));
    EXPECT_EQ(timers.timerInterval(kTimerKeyControl), 20);
    EXPECT_EQ(remoteView.page, kFlightPageIndex);
    EXPECT_EQ(state.keys.origin_x, 500);
    EXPECT_EQ(state.keys.origin_y, 400);

    control.iThreadTimers1Timer7();
    const Bytes first = frameOnWire();
    ASSERT_EQ(first.size(), kControlFrameSize);
    EXPECT_EQ(first.back(), 0xBA);
    EXPECT_EQ(state.counters.tx, 32);

    // Both channels move two units per pixel from the origin: 1000 + 2 * (400 - 300) = 1200 and
    // 1500 + 2 * (600 - 500) = 1700.
    remoteView.cursor = {500 + 100, 400 - 100}; // throttle 1200, yaw 1700
    state.keys.held_key = kKeyW;
    control.iThreadTimers1Timer7();
    const Bytes moved = frameOnWire();
    const ControlFrame expected =
        buildControlFrame({1200, 1700, 1500, 1525, {1000, 1000, 1000, 1000, 1000}});
    EXPECT_EQ(moved, Bytes(expected.begin(), expected.end()));
    EXPECT_EQ(remoteView.shown.throt, 1200);

    state.keys.held_key = 0; // released
    control.swc_keycontrolChange(false);
    const Bytes last = frameOnWire();
    const ControlFrame centred =
        buildControlFrame({1500, 1500, 1500, 1500, {1500, 1500, 1500, 1500, 1500}});
    EXPECT_EQ(last, Bytes(centred.begin(), centred.end()));
    EXPECT_EQ(last.back(), 0x7E);
    EXPECT_FALSE(timers.timerEnabled(kTimerKeyControl));
    // Three frames of 32 bytes: two ticks and the centred one from switching off.
    EXPECT_EQ(state.counters.tx, 96);
}

TEST_F(RemoteControlTest, APortClosedStillMovesTheDisplayButSendsNothing) {
    control.swc_keycontrolChange(true);
    // 250 pixels above the origin's 400 gives 1000 + 2 * 250 = 1500.
    remoteView.cursor = {500, 150};
    control.iThreadTimers1Timer7();
    EXPECT_EQ(remoteView.shown.throt, 1500);
    EXPECT_EQ(state.telemetry.rc_throt, 1500);
    EXPECT_EQ(state.counters.tx, 0);
    control.swc_keycontrolChange(false);
    // One show comes from the tick, the other from switching off.
    EXPECT_EQ(remoteView.shows, 2);
    EXPECT_EQ(state.counters.tx, 0);
}

TEST_F(RemoteControlTest, FailuresAtFiftyHertzAreReportedOncePerRun) {
    session.swc_commopenChange();
    ASSERT_TRUE(session.isOpen());
    control.swc_keycontrolChange(true);
    pty.closeMaster();
    for (int i = 0; i < 50; ++i)
        control.iThreadTimers1Timer7();
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(state.counters.tx, 0);
    EXPECT_EQ(remoteView.shows, 50);
}

} // namespace
} // namespace torvex::testing
