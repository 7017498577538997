// The window on a real pseudo-terminal: the open switch, the receive tick,
// the send slots, keyboard control frames, and the close that the open port
// refuses.

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "link/frames.h"
#include "tests/serial/pty_pair.h"
#include "ui/editor/frame_channel_editor.h"
#include "ui/panes/text_pane.h"
#include "ui/scheduler/thread_timers.h"
#include "ui/widgets/switch_led.h"
#include "ui/widgets/tcolor.h"
#include "ui/window/advanced_page.h"
#include "ui/window/basic_page.h"
#include "ui/window/control_bar.h"
#include "ui/window/side_tabs.h"
#include "ui/window/status_bar.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// TearDown() destroys the window before the members go, so the pseudo-terminal outlives the port
// opened on it.
class WindowLinkTest : public WindowTest {
protected:
    PtyPair pty;

    // Types the pseudo-terminal's path as the port and turns the open switch on.
    TForm1& openPort() {
        TForm1& w = open();
        // Both boxes are filled before the click, because the click opens the port with what they
        // hold.
        find<QComboBox>("cbb_comname")->setEditText(QString::fromStdString(pty.path()));
        find<QComboBox>("cbb_baudrate")->setEditText("500000");
        w.controlBar()->swc_commopen->click();
        EXPECT_TRUE(w.session().isOpen()) << w.session().lastOpenError();
        return w;
    }
    QString panel(int index) { return window->statusPanels()->panelText(index); }

    // Collects what the window sends while its event loop runs.
    Bytes receive(std::size_t atLeast, int limitMs = 5000) {
        // Reading happens inside waitFor()'s condition, so the window's timers keep sending
        // between reads. The result can be longer than asked for, or shorter when the time runs
        // out, so callers check its size.
        Bytes got;
        waitFor(
            [&] {
                const Bytes now = pty.readMasterNow();
                got.insert(got.end(), now.begin(), now.end());
                return got.size() >= atLeast;
            },
            limitMs);
        return got;
    }
};

TEST_F(WindowLinkTest, OpeningShowsTheSessionAndReceivedBytesReachThePanes) {
    pty.writeMaster({0xEE, 0xEE});  // waiting before the open: never counted
    TForm1& w = openPort();
    SwitchLed* openSwitch = w.controlBar()->swc_commopen;
    EXPECT_TRUE(openSwitch->isActive());
    EXPECT_EQ(openSwitch->caption(), QString::fromUtf8("关闭串口"));
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromStdString(pty.path()) + ":500000:None:8:1");
    EXPECT_FALSE(find<QComboBox>("cbb_baudrate")->isEnabled());
    EXPECT_TRUE(w.timers().timerEnabled(kTimerTick));

    w.controlBar()->swc_rxtx1->click();
    w.controlBar()->swc_rx2->click();
    w.advancedPage()->editor()->findChild<SwitchLed*>("swc_fixframeshow")->click();
    Bytes data;
    // Thirteen 16-bit values and two single bytes make 28 data bytes, the 0x1C in the frame's
    // third byte. The last value, 370, is the voltage in hundredths; the panel shows 3.7 with
    // single-precision digits, hence 3.70000004768372.
    for (int i = 0; i < 13; ++i)
        appendBigEndian16(data, static_cast<std::uint16_t>(i == 12 ? 370 : i));
    data.push_back(0);
    data.push_back(0);
    Bytes stream = buildFrame(kFunFlight, data);
    stream.push_back(0x00);
    pty.writeMaster(stream);

    // The frame is 3 header bytes, 28 data bytes and a sum, 32 in all, and the extra zero makes
    // 33. Counting the two early 0xEE bytes would give 35.
    ASSERT_TRUE(waitFor([&] { return panel(StatusPanels::kRx) == "RX:33"; })) << panel(0).toStdString();
    EXPECT_TRUE(waitFor([&] { return panel(StatusPanels::kVoltage) == QString::fromUtf8("电压:3.70000004768372"); }));
    const QString echo = find<TextPane>("RichEdit_rx1")->toPlainText();
    EXPECT_TRUE(echo.startsWith("88AF1C0000")) << echo.toStdString();
    EXPECT_FALSE(echo.contains("EEEE"));
    EXPECT_TRUE(find<TextPane>("RichEdit_rx2")->toPlainText().startsWith("88AF1C 0000 0001 "));

    // The second click must undo what opening did: the panel text, the caption, the locked baud
    // rate box and the running tick timer.
    w.controlBar()->swc_commopen->click();
    EXPECT_FALSE(w.session().isOpen());
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("串口未打开!"));
    EXPECT_EQ(w.controlBar()->swc_commopen->caption(), QString::fromUtf8("打开串口"));
    EXPECT_TRUE(find<QComboBox>("cbb_baudrate")->isEnabled());
    EXPECT_FALSE(w.timers().timerEnabled(kTimerTick));
}

// The first slot reads its text as hex, giving 3 bytes. The second sends characters, with the line
// break going out as CR LF, giving 4; together they make the TX count of 7.
TEST_F(WindowLinkTest, SendSlotsArriveByteExactAndAreCounted) {
    TForm1& w = openPort();
    find<QPlainTextEdit>("Memo_tx1")->setPlainText("88 AF 1C");
    find<QPushButton>("btn_commtx1")->click();
    EXPECT_EQ(pty.readMaster(3), (Bytes{0x88, 0xAF, 0x1C}));
    find<QPlainTextEdit>("Memo_tx2")->setPlainText("a\nb");
    find<QRadioButton>("rdb_commtx2chr")->setChecked(true);
    find<QPushButton>("btn_commtx2")->click();
    EXPECT_EQ(pty.readMaster(4), (Bytes{0x61, 0x0D, 0x0A, 0x62}));
    EXPECT_EQ(w.state().counters.tx, 7);
    EXPECT_TRUE(waitFor([&] { return panel(StatusPanels::kTx) == "TX:7"; }));
}

TEST_F(WindowLinkTest, KeyboardControlSendsFramesAndEndsWithACentredOne) {
    TForm1& w = openPort();
    w.controlBar()->swc_keycontrol->click();
    EXPECT_EQ(w.pages()->ActivePageIndex(), 3);
    EXPECT_TRUE(w.timers().timerEnabled(kTimerKeyControl));
    // Three whole frames of 32 bytes. The first value in a running frame is 0x03E8, which is 1000,
    // while the closing frame has 1500 in all nine places.
    const Bytes frames = receive(3 * 32);
    ASSERT_GE(frames.size(), 3 * 32u);
    const Bytes first(frames.begin(), frames.begin() + 32);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 5), (Bytes{0x88, 0xA1, 0x1C, 0x03, 0xE8}));
    EXPECT_EQ(first[31], frameSum(first.data(), 31));

    w.controlBar()->swc_keycontrol->click();
    EXPECT_FALSE(w.timers().timerEnabled(kTimerKeyControl));
    // A megabyte is far more than can arrive here, so this collects for the full 300 ms instead of
    // stopping at a size.
    Bytes all = receive(1 << 20, 300);  // whatever is still on its way
    ASSERT_GE(all.size(), 32u);
    ASSERT_EQ(all.size() % 32, 0u);
    const Bytes last(all.end() - 32, all.end());
    // Three header bytes, nine values of 1500 in 18 bytes and ten filler bytes make 31. Their sum
    // is 3710, whose low byte is 0x7E, the last byte of the frame.
    Bytes centred = {0x88, 0xA1, 0x1C};
    for (int i = 0; i < 9; ++i)
        appendBigEndian16(centred, 1500);
    centred.insert(centred.end(), 10, 0x88);
    centred.push_back(0x7E);
    EXPECT_EQ(last, centred);
}

TEST_F(WindowLinkTest, CloseIsRefusedWhileOpenAndTheSwitchBlinks) {
    TForm1& w = openPort();
    // With the timer off, the blink count moves only when the test calls the tick handler.
    w.timers().setTimerEnabled(kTimerTick, false);  // the test plays the ticks itself
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    // A refused close must not write the settings; the accepted one at the end does.
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    EXPECT_EQ(w.state().CloseBlinkCount, 80);
    const QColor red = fromTColor(255);
    const QColor normal = fromTColor(45041);
    std::vector<bool> redByTick;
    for (int tick = 0; tick < 80; ++tick) {
        w.iThreadTimers1Timer8();
        redByTick.push_back(w.controlBar()->swc_commopen->faceColor() == red);
    }
    for (int tick = 0; tick < 80; ++tick) {
        // The first tick leaves 79 of the 80, and 79 / 10 is 7, odd, so the switch is red. It
        // stays red down to 70 and turns normal at 69, giving four red phases that end in the
        // normal colour at 0.
        const int count = 79 - tick;
        EXPECT_EQ(redByTick[static_cast<std::size_t>(tick)], (count / 10) % 2 == 1) << count;
    }
    EXPECT_EQ(w.controlBar()->swc_commopen->faceColor(), normal);

    EXPECT_FALSE(w.close());  // a second refusal starts the blink again
    w.iThreadTimers1Timer8();
    EXPECT_EQ(w.controlBar()->swc_commopen->faceColor(), red);
    // The switch is red at this point, so the checks below show the colour restored by the click
    // itself, without another tick.
    w.controlBar()->swc_commopen->click();  // closing the port stops it at once
    EXPECT_EQ(w.state().CloseBlinkCount, 0);
    EXPECT_EQ(w.controlBar()->swc_commopen->faceColor(), normal);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
}

} // namespace
} // namespace torvex::testing
