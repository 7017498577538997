// The wave page's analysis keys in the whole window, and the analysis
// settings across a restart.

#include <QScrollBar>
#include <QTest>

#include "config/settings.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/page/wave_view.h"
#include "ui/window/side_tabs.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

constexpr int kWavePage = 2;

TEST_F(WindowTest, F5SwitchesTheCursorsAndTheArrowsMoveThemInsteadOfTheFocusedControl) {
    TForm1& w = open();
    WaveView& wave = *w.waveView();
    w.pages()->setActivePageIndex(kWavePage);
    QScrollBar& scroll = wave.scrollBar();
    scroll.setRange(1500, 3000); // as after samples beyond the first window
    scroll.setValue(2000);
    scroll.setFocus();

    key(Qt::Key_Right); // cursors off: the arrow is the scroll bar's as always
    EXPECT_FALSE(wave.cursorsOn());
    EXPECT_NE(scroll.value(), 2000); // one step (QScrollBar's own direction for the key)

    key(Qt::Key_F5);
    ASSERT_TRUE(wave.cursorsOn());
    ChartCursors& cursors = wave.cursors();
    const double a = *cursors.a();
    const double b = *cursors.b();
    const int position = scroll.value();
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cursors.a(), a + 2);
    EXPECT_EQ(cursors.b(), b - 1 + 10);
    EXPECT_EQ(scroll.value(), position);
    EXPECT_EQ(w.state().keys.held_key, 0); // the key preview saw the presses and releases

    // On another page the keys are the controls' own.
    w.pages()->setActivePageIndex(0);
    key(Qt::Key_F5);
    EXPECT_TRUE(wave.cursorsOn());
    w.pages()->setActivePageIndex(kWavePage);
    key(Qt::Key_F5);
    EXPECT_FALSE(wave.cursorsOn());
}

TEST_F(WindowTest, TimeBaseAndCursorsComeBackAfterARestart) {
    double placedA = 0;
    double placedB = 0;
    {
        TForm1& w = open();
        TimeBaseSettings time;
        time.kind = TimeBaseKind::Channel;
        time.channel = 7;
        time.channelMicros = true;
        time.channelBits = 16;
        time.periodMs = 2.5;
        w.waveView()->setTimeBase(time);
        // The cursors on and moved by their keys.
        w.pages()->setActivePageIndex(kWavePage);
        key(Qt::Key_F5);
        ASSERT_TRUE(w.waveView()->cursorsOn());
        key(Qt::Key_Right, Qt::ControlModifier);
        key(Qt::Key_Left, Qt::ShiftModifier);
        placedA = *w.waveView()->cursors().a();
        placedB = *w.waveView()->cursors().b();
        EXPECT_TRUE(w.close());
    }
    Settings stored;
    stored.load(settingsFile);
    EXPECT_EQ(stored.torvex.waveTimeBase, 2);
    EXPECT_EQ(stored.torvex.waveSamplePeriodMs, 2.5);
    EXPECT_EQ(stored.torvex.waveTimeChannel, 7);
    EXPECT_TRUE(stored.torvex.waveTimeChannelMicros);
    EXPECT_EQ(stored.torvex.waveTimeChannelBits, 16);
    EXPECT_TRUE(stored.torvex.waveCursors);
    EXPECT_EQ(stored.torvex.waveCursorA, placedA);
    EXPECT_EQ(stored.torvex.waveCursorB, placedB);
    window.reset();
    TForm1& w = open();
    const TimeBaseSettings& time = w.waveView()->timeBaseSettings();
    EXPECT_EQ(time.kind, TimeBaseKind::Channel);
    EXPECT_EQ(time.channel, 7);
    EXPECT_TRUE(time.channelMicros);
    EXPECT_EQ(time.channelBits, 16);
    EXPECT_EQ(time.periodMs, 2.5);
    EXPECT_TRUE(w.waveView()->cursorsOn());
    EXPECT_EQ(w.waveView()->cursors().a(), placedA);
    EXPECT_EQ(w.waveView()->cursors().b(), placedB);
}

} // namespace
} // namespace torvex::testing
