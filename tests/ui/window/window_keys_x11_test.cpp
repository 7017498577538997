// Keys from a real X server (Xvfb), typed through XTEST with the layouts a
// user may have: the virtual-key code comes from the physical key, whatever
// the layout and the modifiers, and a key let go in another window never
// stays held. Skipped where there is no X server or no xdotool.

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include "serial/control_tick.h"
#include "serial/timer_control.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/page/wave_view.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "ui/window/side_tabs.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

class WindowKeysX11Test : public WindowTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
        if (QStandardPaths::findExecutable("xdotool").isEmpty() ||
            QStandardPaths::findExecutable("setxkbmap").isEmpty())
            GTEST_SKIP() << "needs xdotool and setxkbmap";
    }
    void TearDown() override {
        if (window)
            layout("us");
        WindowTest::TearDown();
    }

    static bool run(const QString& program, const QStringList& arguments) {
        return QProcess::execute(program, arguments) == 0;
    }
    // The server tells Qt of the new keymap before any key typed after it.
    void layout(const char* name) { ASSERT_TRUE(run("setxkbmap", {name})); }
    // Real key events through the X server, to whichever window has the keyboard.
    void xdotool(const QStringList& arguments) { ASSERT_TRUE(run("xdotool", arguments)); }

    TForm1& openActive() {
        TForm1& w = open();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
};

TEST_F(WindowKeysX11Test, ThePhysicalKeyCountsOnEveryLayoutWithAnyModifier) {
    TForm1& w = openActive();
    struct Case {
        const char* layout;
        QStringList down; // pressed in this order, released in reverse
        int code;
    };
    const std::vector<Case> cases = {
        {"us", {"shift", "1"}, 0x31},
        {"us", {"shift", "5"}, 0x35},
        {"us", {"ctrl", "w"}, 0x57},
        {"us", {"shift", "a"}, 0x41},
        {"fr", {"ampersand"}, 0x31},          // AZERTY digit row, unshifted
        {"fr", {"shift", "ampersand"}, 0x31}, // AZERTY's own way to type 1
        {"fr", {"shift", "parenleft"}, 0x35}, // the 5 key
        {"fr", {"a"}, 0x41},                  // A sits where a US keyboard has Q
        {"fr", {"w"}, 0x57},
        {"ru", {"Cyrillic_tse"}, 0x57},         // the US W key
        {"ru", {"shift", "Cyrillic_ef"}, 0x41}, // the US A key
        {"ru", {"Cyrillic_yeru"}, 0x53},        // the US S key
    };
    for (const Case& c : cases) {
        layout(c.layout);
        const std::string what = c.layout + (" " + c.down.join("+").toStdString());
        for (const QString& key : c.down)
            xdotool({"keydown", key});
        EXPECT_TRUE(waitFor([&] { return w.state().keys.held_key == c.code; }))
            << what << ": " << std::hex << w.state().keys.held_key;
        for (auto key = c.down.rbegin(); key != c.down.rend(); ++key)
            xdotool({"keyup", *key});
        EXPECT_TRUE(waitFor([&] { return w.state().keys.held_key == 0; })) << what;
    }
}

TEST_F(WindowKeysX11Test, AKeyLetGoInAnotherWindowDoesNotStayHeld) {
    TForm1& w = openActive();
    layout("us");
    w.controlBar()->swc_keycontrol->click();
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 1));
    xdotool({"keydown", "w"});
    ASSERT_TRUE(waitFor([&] { return w.state().keys.held_key == 0x57; }));
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 4));
    EXPECT_GT(w.state().telemetry.rc_pitch, 1500);

    QWidget other;
    other.setWindowTitle("another program");
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    xdotool({"keyup", "w"}); // reaches the other window only
    EXPECT_EQ(w.state().keys.held_key, 0);
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 2));
    EXPECT_EQ(w.state().telemetry.rc_pitch, 1500);

    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 2));
    EXPECT_EQ(w.state().telemetry.rc_pitch, 1500);
    w.controlBar()->swc_keycontrol->click();
}

// The wave page's keys reach the chart whatever control has the keyboard;
// after a click on the open switch it is that switch.
TEST_F(WindowKeysX11Test, TheWavePagesKeysWorkWithTheOpenSwitchFocused) {
    TForm1& w = openActive();
    layout("us");
    xdotool({"key", "F3"});
    ASSERT_TRUE(waitFor([&] { return w.pages()->ActivePageIndex() == 2; }));
    SwitchLed& open = *w.controlBar()->swc_commopen;
    open.setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitFor([&] { return open.hasFocus(); }));
    WaveView& wave = *w.waveView();

    xdotool({"key", "F5"});
    ASSERT_TRUE(waitFor([&] { return wave.cursorsOn(); }));
    const double a = *wave.cursors().a();
    xdotool({"key", "Right", "Right"});
    EXPECT_TRUE(waitFor([&] { return wave.cursors().a() == a + 2; }));
    xdotool({"key", "space"});
    EXPECT_TRUE(waitFor([&] { return wave.held(); }));
    xdotool({"key", "F5"});
    EXPECT_TRUE(waitFor([&] { return !wave.cursorsOn(); }));
    EXPECT_FALSE(open.isActive()); // none of the keys switched the port
    EXPECT_TRUE(open.hasFocus());
}

} // namespace
} // namespace torvex::testing
