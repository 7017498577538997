// Keys as the keyboard control reads them: the physical key's virtual-key
// code whatever the modifiers and the layout, and every key released when
// the main window loses the keyboard to another window.

#include <QKeyEvent>
#include <QPlainTextEdit>

#include "serial/control_tick.h"
#include "serial/timer_control.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "ui/window/key_codes.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

// The fixture's key() presses and releases in one call. These tests need the two apart, to look at
// the held key or let timer ticks pass while it is down.
class WindowKeysTest : public WindowTest {
protected:
    void press(QWindow* target, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyPress(target, static_cast<Qt::Key>(qtKey), modifiers);
    }
    void release(QWindow* target, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyRelease(target, static_cast<Qt::Key>(qtKey), modifiers);
    }
};

// The expected codes are those of the unshifted key: '!' with Shift must read as 0x31, the same as
// the digit 1. The keypad is the exception among the modifiers, since 1 reads as 0x31 with Shift
// but as 0x61 with the keypad modifier.
TEST_F(WindowKeysTest, ShiftedDigitsAreTheirDigitsAndModifiersChangeNothing) {
    TForm1& w = open();
    QWindow* handle = w.windowHandle();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    // What a platform without native key codes reports for the same keys.
    const std::vector<Case> cases = {
        {Qt::Key_Exclam, Qt::ShiftModifier, 0x31},
        {Qt::Key_At, Qt::ShiftModifier, 0x32},
        {Qt::Key_NumberSign, Qt::ShiftModifier, 0x33},
        {Qt::Key_Dollar, Qt::ShiftModifier, 0x34},
        {Qt::Key_Percent, Qt::ShiftModifier, 0x35},
        {Qt::Key_1, Qt::ShiftModifier, 0x31},
        {Qt::Key_W, Qt::ShiftModifier, 0x57},
        {Qt::Key_W, Qt::ControlModifier, 0x57},
        {Qt::Key_A, Qt::AltModifier, 0x41},
        {Qt::Key_1, Qt::KeypadModifier, 0x61},
        {Qt::Key_Asterisk, Qt::KeypadModifier, kVkUnknown},
    };
    for (const Case& c : cases) {
        press(handle, c.key, c.modifiers);
        EXPECT_EQ(w.state().keys.held_key, c.code) << std::hex << c.key;
        // Each case ends with nothing held, so a code left over from one case cannot satisfy the
        // next.
        release(handle, c.key, c.modifiers);
        EXPECT_EQ(w.state().keys.held_key, 0);
    }
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
TEST_F(WindowKeysTest, TheKeyIsThePhysicalOneOnAnyLayout) {
    TForm1& w = open();
    // X keycodes (the kernel's code + 8) and the keysyms layouts give them,
    // as X11 and Wayland report them.
    struct Case {
        const char* what;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        // The keycode tells where the key sits and the keysym what the layout puts there; the
        // expected code depends on both.
        quint32 keycode;
        quint32 keysym;
        int code;
    };
    // Digit-row keys go by position: keycode 10 gives 0x31 whether the layout makes it '!' or '&'.
    // Latin letters go by the letter, so A on keycode 24 gives 0x41 and not the 0x51 of a US Q.
    // Cyrillic and Greek letters fall back to the position, so keycode 25 gives 0x57. The comma on
    // the US M key stays unknown instead of becoming M.
    const std::vector<Case> cases = {
        {"US Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, 10, '!', 0x31},
        {"US Shift+5", Qt::Key_Percent, Qt::ShiftModifier, 14, '%', 0x35},
        {"US 0", Qt::Key_0, Qt::NoModifier, 19, '0', 0x30},
        {"AZERTY 1 key, unshifted", Qt::Key_Ampersand, Qt::NoModifier, 10, '&', 0x31},
        {"AZERTY 2 key, unshifted", Qt::Key_Eacute, Qt::NoModifier, 11, 0xE9, 0x32},
        {"AZERTY Shift+3", Qt::Key_3, Qt::ShiftModifier, 12, '3', 0x33},
        {"AZERTY A on the US Q key", Qt::Key_A, Qt::NoModifier, 24, 'a', 0x41},
        {"AZERTY W on the US Z key", Qt::Key_W, Qt::NoModifier, 52, 'w', 0x57},
        {"AZERTY comma on the US M key", Qt::Key_Comma, Qt::NoModifier, 58, ',', kVkUnknown},
        {"Russian ц on the US W key", 0x0426, Qt::NoModifier, 25, 0x6C3, 0x57},
        {"Russian Ц, shifted", 0x0426, Qt::ShiftModifier, 25, 0x6E3, 0x57},
        {"Russian ф on the US A key", 0x0424, Qt::NoModifier, 38, 0x6C6, 0x41},
        {"Greek σ on the US S key", 0x03A3, Qt::NoModifier, 39, 0x7F2, 0x53},
        {"Ctrl+D", Qt::Key_D, Qt::ControlModifier, 40, 'd', 0x44},
        {"keypad 1", Qt::Key_1, Qt::KeypadModifier, 87, 0xFFB1, 0x61},
        {"F9", Qt::Key_F9, Qt::NoModifier, 75, 0xFFC6, 0x78},
    };
    for (const Case& c : cases) {
        // This constructor carries the native scan code and virtual key, which QTest::keyPress
        // takes no arguments for. sendEvent delivers at once, so the state can be read on the next
        // line without running the event loop.
        QKeyEvent down(QEvent::KeyPress, c.qtKey, c.modifiers, c.keycode, c.keysym, 0);
        QCoreApplication::sendEvent(w.windowHandle(), &down);
        EXPECT_EQ(w.state().keys.held_key, c.code) << c.what;
        QKeyEvent up(QEvent::KeyRelease, c.qtKey, c.modifiers, c.keycode, c.keysym, 0);
        QCoreApplication::sendEvent(w.windowHandle(), &up);
        EXPECT_EQ(w.state().keys.held_key, 0) << c.what;
    }
}
#endif

// Shift+1 reads as 0x31 and moves the first aux channel from 1000 to 1500; Shift+5 reads as 0x35
// and moves the fifth.
TEST_F(WindowKeysTest, ShiftPlusADigitStepsItsAuxChannel) {
    TForm1& w = open();
    w.controlBar()->swc_keycontrol->click();
    // One tick shows that keyboard control is running before the starting value is read and a key
    // goes down.
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 1));
    QWindow* handle = w.windowHandle();
    EXPECT_EQ(w.state().telemetry.rc_aux1, 1000);
    press(handle, Qt::Key_Exclam, Qt::ShiftModifier);
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 3)); // held: one step only
    release(handle, Qt::Key_Exclam, Qt::ShiftModifier);
    EXPECT_EQ(w.state().telemetry.rc_aux1, 1500);
    press(handle, Qt::Key_Percent, Qt::ShiftModifier);
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 2));
    release(handle, Qt::Key_Percent, Qt::ShiftModifier);
    EXPECT_EQ(w.state().telemetry.rc_aux5, 1500);
    w.controlBar()->swc_keycontrol->click();
}

// Follows one held key through the loss of focus: the held state must clear without a release
// event, the channels must return to 1500, and a new press must work after the window is active
// again.
TEST_F(WindowKeysTest, LosingTheKeyboardToAnotherWindowReleasesEveryKey) {
    TForm1& w = open();
    w.activateWindow();
    // The window has to be active first, or there would be no activation to lose later.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.controlBar()->swc_keycontrol->click();
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 1));
    QWindow* handle = w.windowHandle();

    press(handle, Qt::Key_W);
    // The ticks move pitch away from its centre of 1500, so that reading 1500 later proves a
    // return and not a value that never changed.
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 4));
    EXPECT_GT(w.state().telemetry.rc_pitch, 1500);
    w.state().keys.aux_latch = true; // as if a number key had just stepped

    // Another window takes the keyboard; W is let go there, where the main
    // window never hears of it.
    QWidget other;
    other.setWindowTitle("another program");
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(w.isActiveWindow());
    // Read before the release below is sent, so the zero comes from losing the keyboard and not
    // from a key event.
    EXPECT_EQ(w.state().keys.held_key, 0);
    EXPECT_FALSE(w.state().keys.aux_latch);
    release(other.windowHandle(), Qt::Key_W);

    // The channels are worked out on timer ticks, so clearing the held key shows in pitch after
    // the control timer has run again.
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 2));
    EXPECT_EQ(w.state().telemetry.rc_pitch, 1500);
    EXPECT_EQ(w.state().telemetry.rc_roll, 1500);

    // Back in the main window, nothing is held until a key is pressed again.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Ticks pass with the window active again and no key pressed, which would show pitch moving if
    // W were still taken as held.
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 2));
    EXPECT_EQ(w.state().telemetry.rc_pitch, 1500);
    press(handle, Qt::Key_D);
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 2));
    EXPECT_GT(w.state().telemetry.rc_roll, 1500);
    release(handle, Qt::Key_D);
    w.controlBar()->swc_keycontrol->click();
}

} // namespace
} // namespace torvex::testing
