// The spectrum and step-response keys in the whole window, and their
// settings across a restart.

#include <QTest>

#include "config/settings.h"
#include "ui/wave/analysis/signal_analysis.h"
#include "ui/wave/analysis/spectrum_window.h"
#include "ui/wave/analysis/step_measure.h"
#include "ui/wave/page/wave_view.h"
#include "ui/window/side_tabs.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

// The page index at which F10 and F11 are expected to work; the first test uses page 0 as the one
// where they must do nothing.
constexpr int kWavePage = 2;

// Each key is a toggle, so the steps build on one another: the second F10 and F11 close what the
// first pair opened, and the last part starts again with both off.
TEST_F(WindowTest, F10AndF11OpenTheSpectrumAndTheStepResponseOnTheWavePage) {
    TForm1& w = open();
    SignalAnalysis& analysis = *w.signalAnalysis();
    EXPECT_FALSE(analysis.spectrumShown());
    EXPECT_FALSE(analysis.step().isOn());

    // On another page the keys do nothing of ours.
    w.pages()->setActivePageIndex(0);
    key(Qt::Key_F10);
    key(Qt::Key_F11);
    EXPECT_FALSE(analysis.spectrumShown());
    EXPECT_FALSE(analysis.step().isOn());

    w.pages()->setActivePageIndex(kWavePage);
    key(Qt::Key_F10);
    EXPECT_TRUE(analysis.spectrumShown());
    EXPECT_TRUE(analysis.spectrumWindow().isFollowing());
    key(Qt::Key_F11);
    EXPECT_TRUE(analysis.step().isOn());
    EXPECT_EQ(w.state().keys.held_key, 0); // the key preview saw the presses and releases
    key(Qt::Key_F10);
    key(Qt::Key_F11);
    EXPECT_FALSE(analysis.spectrumShown());
    EXPECT_FALSE(analysis.step().isOn());

    // In the spectrum window itself F10 closes it too.
    key(Qt::Key_F10);
    ASSERT_TRUE(analysis.spectrumShown());
    // The press goes straight to the spectrum window, so its own handling of F10 is tested and not
    // that of the main window.
    QTest::keyClick(&analysis.spectrumWindow(), Qt::Key_F10);
    EXPECT_FALSE(analysis.spectrumShown());
}

TEST_F(WindowTest, SpectrumAndStepResponseComeBackAfterARestart) {
    {
        TForm1& w = open();
        TorvexSettings s;
        s.waveSpectrum = true;
        s.waveSpectrumCurve = 5;
        s.waveSpectrumWindow = 3;
        s.waveSpectrumDecibels = true;
        s.waveStep = true;
        // Setpoint and response get different curves, 11 and 12, so a mix-up of the two in saving
        // or loading fails the checks below.
        s.waveStepSetpoint = 11;
        s.waveStepResponse = 12;
        w.signalAnalysis()->apply(s);
        EXPECT_TRUE(w.close());
    }
    Settings stored;
    // The file is read while the closed form still exists, so the values must be in it by the time
    // close() returns, not only once the form is destroyed. Checking here also tells a failure to
    // save from a failure to restore.
    stored.load(settingsFile);
    EXPECT_TRUE(stored.torvex.waveSpectrum);
    EXPECT_EQ(stored.torvex.waveSpectrumCurve, 5);
    EXPECT_EQ(stored.torvex.waveSpectrumWindow, 3);
    EXPECT_TRUE(stored.torvex.waveSpectrumDecibels);
    EXPECT_TRUE(stored.torvex.waveStep);
    EXPECT_EQ(stored.torvex.waveStepSetpoint, 11);
    EXPECT_EQ(stored.torvex.waveStepResponse, 12);
    // The old form goes first, so that the state checked below belongs to a newly opened one.
    window.reset();
    TForm1& w = open();
    SignalAnalysis& analysis = *w.signalAnalysis();
    EXPECT_TRUE(analysis.spectrumShown());
    // The stored window number 3 must come back as FlatTop, together with curve 5 and the decibel
    // scale.
    EXPECT_EQ(analysis.spectrumWindow().choice(),
              (SpectrumChoice{5, WindowFunction::FlatTop, true}));
    EXPECT_TRUE(analysis.step().isOn());
    EXPECT_EQ(analysis.step().setpointCurve(), 11);
    EXPECT_EQ(analysis.step().responseCurve(), 12);
}

} // namespace
} // namespace torvex::testing
