/*
 * Sends texts from the six slots through a pseudo-terminal and checks the bytes, the TX count and
 * the messages. A click sends a slot's text as the view holds it, while a timer tick sends the
 * copy made by the last capture, so a test has to capture before it ticks. The recording timers
 * never fire by themselves; the tests read which ones were armed and call the tick handler
 * directly. Failed writes and the loss of the device go through the same alerts, which is why the
 * last tests count messages across both.
 */
#include <gtest/gtest.h>

#include "serial/send_slots.h"
#include "tests/serial/session_fixture.h"

namespace torvex::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

class SendSlotsTest : public SessionFixture {
protected:
    void openPort() {
        session.swc_commopenChange();
        ASSERT_TRUE(session.isOpen()) << session.lastOpenError();
    }

    FakeSlotsView slotsView;
    SendSlots sendSlots{port, timers, state, slotsView, alerts};
};

TEST_F(SendSlotsTest, HexAndCharacterTextsArriveByteExactAndAreCounted) {
    openPort();
    struct Case {
        std::string text; // as the window holds it, UTF-8
        bool hex;
        Bytes wire;
    };
    // Hex mode drops whatever is no hex digit and makes a leftover single digit a byte of its own:
    // ABC gives AB 0C, and hello keeps just the e, giving 0E. Character mode sends a lone line
    // feed as CR LF, does not double a CR already there, and puts a question mark (3F) for a
    // character the code page lacks.
    const std::vector<Case> cases = {
        {"88 AF 1C", true, {0x88, 0xAF, 0x1C}},
        {"ABC", true, {0xAB, 0x0C}},
        {"hello", true, {0x0E}},
        {"a\nb", false, {0x61, 0x0D, 0x0A, 0x62}},
        {"a\r\nb", false, {0x61, 0x0D, 0x0A, 0x62}},
        {"中", false, {0xD6, 0xD0}},
        {"\x01\xC3\xBF", false, {0x01, 0x3F}}, // ÿ is not in the code page
    };
    // The total runs on across the cases: 3, 5, 6, 10, 14, 16, 18.
    std::int32_t tx = 0;
    for (const Case& c : cases) {
        slotsView.slot(2).text = c.text;
        slotsView.slot(2).hex = c.hex;
        sendSlots.btn_commtxClick(2);
        EXPECT_EQ(pty.readMaster(c.wire.size(), std::chrono::seconds(2)), c.wire) << c.text;
        tx += static_cast<std::int32_t>(c.wire.size());
        EXPECT_EQ(state.counters.tx, tx) << c.text;
    }
    EXPECT_TRUE(view.errors.empty());
}

TEST_F(SendSlotsTest, NothingToSendWritesAndCountsNothing) {
    openPort();
    // No character of xyz is a hex digit, so it ends up as empty as the two empty texts.
    for (const auto& [text, hex] :
         std::vector<std::pair<std::string, bool>>{{"xyz", true}, {"", true}, {"", false}}) {
        sendSlots.CommSend(text, hex);
    }
    EXPECT_EQ(state.counters.tx, 0);
    EXPECT_TRUE(pty.readMaster(1, std::chrono::milliseconds(100)).empty());
}

TEST_F(SendSlotsTest, AClosedPortTakesNothing) {
    slotsView.slot(1).text = "88 AF 1C";
    sendSlots.btn_commtxClick(1);
    sendSlots.TxTextCapture();
    sendSlots.iThreadTimers1Timer(1);
    EXPECT_EQ(state.counters.tx, 0);
    EXPECT_TRUE(view.errors.empty());
}

TEST_F(SendSlotsTest, TicksSendTheCapturedTextsWithTheCurrentHexChoice) {
    openPort();
    slotsView.slot(5).text = "05";
    slotsView.slot(2).text = "02";
    sendSlots.TxTextCapture();
    slotsView.slot(5).text = "FF"; // not captured yet
    sendSlots.iThreadTimers1Timer(5);
    EXPECT_EQ(pty.readMaster(1), (Bytes{0x05}));

    slotsView.slot(2).text = "22"; // any change captures all six
    sendSlots.TxTextCapture();
    // The array counts from 0, so index 4 is slot 5.
    EXPECT_EQ(sendSlots.SendTexts()[4], "FF");
    EXPECT_EQ(sendSlots.SendTexts()[1], "22");

    // The text comes from the capture but the hex choice is read at the tick, so FF now goes out
    // as two characters instead of one byte.
    slotsView.slot(5).hex = false;
    sendSlots.iThreadTimers1Timer(5);
    EXPECT_EQ(pty.readMaster(2), (Bytes{'F', 'F'}));
    EXPECT_EQ(state.counters.tx, 3);
}

TEST_F(SendSlotsTest, ArmingFollowsTheMasterSwitchAndCheckBoxes) {
    const std::vector<std::string> intervals = {"100", "0", "-5", "250", "7", "1000"};
    for (int n = 1; n <= 6; ++n) {
        slotsView.slot(n).interval = intervals[static_cast<std::size_t>(n - 1)];
        slotsView.slot(n).autoSend = n != 4;
    }
    sendSlots.swc_autosendChange(); // master off
    for (int n = 1; n <= 6; ++n)
        EXPECT_FALSE(timers.timerEnabled(n));

    slotsView.master = true;
    sendSlots.swc_autosendChange();
    // Zero and negative intervals are raised to 1. Slot 4 is not checked, so its 250 is never
    // applied and the timer keeps 1000.
    const std::vector<int> expected = {100, 1, 1, 1000, 7, 1000};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(timers.timerEnabled(n), n != 4) << n;
        EXPECT_EQ(timers.timerInterval(n), expected[static_cast<std::size_t>(n - 1)]) << n;
    }
    // Every run restarts the period of each armed slot, changed or not.
    sendSlots.swc_autosendChange();
    // Two runs with the master on set it twice; the run with the master off set nothing.
    EXPECT_EQ(timers.intervalSets[1], 2);
    EXPECT_EQ(timers.intervalSets[4], 0);

    slotsView.master = false;
    sendSlots.swc_autosendChange();
    for (int n = 1; n <= 6; ++n)
        EXPECT_FALSE(timers.timerEnabled(n));
    // The master switch stops the timers but leaves the operator's check boxes as they were.
    EXPECT_TRUE(slotsView.slot(1).autoSend);
    EXPECT_TRUE(view.errors.empty());
}

TEST_F(SendSlotsTest, ABadIntervalStopsTheArmingAtItsSlot) {
    for (int n = 1; n <= 6; ++n)
        slotsView.slot(n).autoSend = true;
    // Slot 4 shows that the run ends at slot 3 without touching later slots: its timer stays on,
    // while 5 and 6 stay off.
    timers.setTimerEnabled(4, true); // armed by an earlier run
    slotsView.slot(3).interval = "abc";
    slotsView.master = true;
    sendSlots.swc_autosendChange();
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0], "''abc'' is not a valid integer value");
    EXPECT_TRUE(timers.timerEnabled(1));
    EXPECT_TRUE(timers.timerEnabled(2));
    EXPECT_FALSE(timers.timerEnabled(3));
    EXPECT_TRUE(timers.timerEnabled(4));
    EXPECT_FALSE(timers.timerEnabled(5));
    EXPECT_FALSE(timers.timerEnabled(6));
}

TEST_F(SendSlotsTest, AWriteAfterTheDeviceWentIsReportedOnceAndTheSessionStillCloses) {
    openPort();
    slotsView.slot(1).text = "88 AF 1C";
    sendSlots.TxTextCapture();
    pty.closeMaster();
    for (int i = 0; i < 20; ++i)
        sendSlots.iThreadTimers1Timer(1);
    EXPECT_EQ(state.counters.tx, 0);
    ASSERT_EQ(view.errors.size(), 1u);

    // The operator closes it; the loss is not shown a second time.
    session.swc_commopenChange();
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(view.status, "串口未打开!");
    EXPECT_FALSE(view.switchOn);
    // This tick would report the loss if the closed session still looked for one.
    tick();
    EXPECT_EQ(view.errors.size(), 1u);
}

TEST_F(SendSlotsTest, AFailedWriteFollowedByTheLossTickShowsOneMessage) {
    openPort();
    pty.closeMaster();
    sendSlots.CommSend("01 02", true);
    sendSlots.CommSend("01 02", true);
    tick(); // the tick finds the device gone and closes
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_FALSE(view.switchOn);
}

} // namespace
} // namespace torvex::testing
