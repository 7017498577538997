// One refresh of the 40 ms tick, run on a real window: what reaches the panes,
// the status panels and the instruments, and what is left alone.

#include <QScrollBar>

#include "ui/editor/frame_channel_editor.h"
#include "ui/flight/flight_page.h"
#include "ui/panes/text_pane.h"
#include "ui/wave/page/wave_view.h"
#include "ui/widgets/analog_output.h"
#include "ui/widgets/angular_gauge.h"
#include "ui/widgets/compass.h"
#include "ui/widgets/integer_output.h"
#include "ui/widgets/led_bar.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/seven_segment.h"
#include "ui/window/advanced_page.h"
#include "ui/window/basic_page.h"
#include "ui/window/control_bar.h"
#include "ui/window/display_refresh.h"
#include "ui/window/status_bar.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

// A test writes counters, pending text, telemetry or the wave position into the window's state,
// runs one refresh by hand instead of waiting for the timer, and reads the outcome from the
// widgets. The state and the window's own panes, status panels, wave view and flight page are
// handed to the refresh together, so the path tested ends in real controls. The window must be
// open first, because both helpers go through its pointer. Telemetry carries an updated flag that
// the refresh clears, so a test sets it again before each further refresh that should reach the
// instruments.
class DisplayRefreshTest : public WindowTest {
protected:
    void refresh(bool waveOn = false) {
        TForm1& w = *window;
        runDisplayRefresh(w.state(),
                          {w.basicPage()->rx1(), w.advancedPage()->rx2(),
                           w.advancedPage()->editor()->dataPane(), w.waveView(), w.statusPanels(),
                           w.flightPage()},
                          waveOn);
    }
    QString panel(int i) { return window->statusPanels()->panelText(i); }
};

TEST_F(DisplayRefreshTest, PendingTextMovesIntoItsPaneAndOnlyDataTextStillScrollsBoth) {
    TForm1& w = open();
    TextPane* rx2 = w.advancedPage()->rx2();
    TextPane* data = w.advancedPage()->editor()->dataPane();
    rx2->resize(200, 60);
    for (int i = 0; i < 50; ++i)
        rx2->insertAtCaret(QString("line %1\n").arg(i));
    // Fifty lines in a pane 60 pixels high leave room to scroll. Going back to the top first gives
    // the later check its meaning: otherwise the bar could already stand at its maximum.
    rx2->verticalScrollBar()->setValue(0);

    w.state().pending.rx1_text = "880AFF";
    w.state().pending.datashow_text = "\xB4\xAE 42\r\n"; // 8-bit code page: "串 42"
    refresh();
    EXPECT_EQ(w.basicPage()->rx1()->toPlainText(), "880AFF");
    // The bytes B4 AE come out as one character, and CR LF as a single line break.
    EXPECT_EQ(data->toPlainText(), QString::fromUtf8("串 42\n"));
    EXPECT_TRUE(w.state().pending.rx1_text.empty());
    EXPECT_TRUE(w.state().pending.datashow_text.empty());
    EXPECT_EQ(rx2->verticalScrollBar()->value(), rx2->verticalScrollBar()->maximum());
    EXPECT_TRUE(rx2->toPlainText().endsWith("line 49\n")); // nothing added to it
}

TEST_F(DisplayRefreshTest, CountersAreRewrittenEveryTick) {
    TForm1& w = open();
    w.state().counters = {-5, 1234567, 0, 2000};
    refresh();
    EXPECT_EQ(panel(StatusPanels::kRx), "RX:-5");
    EXPECT_EQ(panel(StatusPanels::kTx), "TX:1234567");
    EXPECT_EQ(panel(StatusPanels::kRe), "RE:0");
    EXPECT_EQ(panel(StatusPanels::kTemp), "TEMP:2000");
    EXPECT_EQ(panel(StatusPanels::kVoltage), QString::fromUtf8("电压:")); // no flight data yet
}

TEST_F(DisplayRefreshTest, InstrumentsChangeOnlyAfterFlightOrRcData) {
    TForm1& w = open();
    Telemetry& t = w.state().telemetry;
    t.acc_x = -123;
    t.roll = -30.0f;
    t.yaw = 270.5f;
    t.voltage = 3.7f;
    t.rc_throt = 1200;
    t.debug_num[0] = 9; // a debug-only tick: the flag stays clear
    refresh();
    auto* accx = find<AnalogOutput>("iao_accx");
    // Telemetry already holds -123 and 1200, but without the flag the controls keep what they
    // showed at start.
    EXPECT_EQ(accx->value(), 0);
    EXPECT_EQ(find<IntegerOutput>("iio_throt")->value(), 1500);

    t.updated = true;
    refresh();
    EXPECT_FALSE(t.updated);
    EXPECT_EQ(accx->value(), -123);
    EXPECT_EQ(find<SevenSegment>("isa_roll")->value(), -30.0);
    auto* dial = find<AngularGauge>("inglrg_roll");
    // The dial works in angles from 0 up: -30 + 360 = 330, and the second pointer stands half a
    // turn away at 150.
    EXPECT_EQ(dial->pointerPosition(0), 330.0);
    EXPECT_EQ(dial->pointerPosition(1), 150.0);
    EXPECT_EQ(find<Compass>("icmps_yaw")->direction(), 270.5);
    EXPECT_EQ(find<IntegerOutput>("iio_throt")->value(), 1200);
    EXPECT_EQ(find<LedBar>("iled_throt")->position(), 1200);
    // (3.7 - 2.0) / (4.0 - 2.0) = 0.85, so 85 percent.
    EXPECT_EQ(find<LinearGauge>("iLinearGauge_votage")->position(), 85); // limits 2.0 … 4.0
    // The float 3.7f is widened to double and printed with 15 significant digits, which brings out
    // its rounding tail.
    EXPECT_EQ(panel(StatusPanels::kVoltage), QString::fromUtf8("电压:3.70000004768372"));
}

TEST_F(DisplayRefreshTest, VoltagePercentUsesTheLimitsShownAtThatMoment) {
    TForm1& w = open();
    w.flightPage()->setVoltageLimits(2.0, 4.2);
    Telemetry& t = w.state().telemetry;
    t.voltage = static_cast<float>(420 / 100.0);
    t.updated = true;
    refresh();
    // 4.2 as a float is slightly below 4.2, so the share is just under 100 percent and its
    // fraction is cut off; rounding would give 100.
    EXPECT_EQ(find<LinearGauge>("iLinearGauge_votage")->position(), 99);
    w.flightPage()->setVoltageLimits(3.0, 3.0);
    t.updated = true;
    refresh();
    // Equal limits leave a range of zero to divide by; the gauge must then read 0.
    EXPECT_EQ(find<LinearGauge>("iLinearGauge_votage")->position(), 0);
}

TEST_F(DisplayRefreshTest, TheWaveFollowsOnlyWhileASwitchIsOn) {
    TForm1& w = open();
    QScrollBar* bar = w.waveView()->findChild<QScrollBar*>("scr_wave_b");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 1500);
    w.state().wave.next_x = 1700;
    refresh(false);
    EXPECT_EQ(bar->maximum(), 1500);
    refresh(true);
    EXPECT_EQ(bar->maximum(), 1700);
    EXPECT_EQ(bar->value(), 1700);
}

} // namespace
} // namespace torvex::testing
