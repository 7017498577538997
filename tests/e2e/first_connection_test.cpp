// A first connection to the simulated controller with no settings file: the
// window says that frames arrive while 高级收码 is off, and that the wave is
// on with no curve ticked; each notice goes as soon as the operator puts it
// right, and a window set up that way never shows one.

#include "config/settings.h"
#include "tests/e2e/e2e_fixture.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_view.h"
#include "ui/window/first_connection.h"

namespace torvex::testing {
namespace {

class E2eFirstConnection : public E2eTest {
protected:
    [[nodiscard]] QLabel* notice() { return find<QLabel>("firstConnectionNotice"); }
    [[nodiscard]] bool noticeSays(const QString& text) {
        return notice()->isVisible() && notice()->text() == text;
    }
};

TEST_F(E2eFirstConnection, FramesWithTheDecoderOffAreSaidUntilItIsSwitchedOn) {
    startSim({"--flight-hz", "100", "--rc-hz", "20", "--debug-hz", "0", "--custom-hz", "0"});
    open();
    ASSERT_FALSE(notice()->isVisible());
    openPort();
    ASSERT_TRUE(waitFor([&] { return noticeSays(FirstConnectionNotices::framesText()); }, 15000));
    // Inside the window, above the control bar, on every page.
    const QRect shown(notice()->mapTo(window.get(), QPoint(0, 0)), notice()->size());
    EXPECT_TRUE(window->rect().contains(shown));
    EXPECT_LE(shown.bottom(), window->controlBar()->geometry().top());
    showPage(kFlightPage);
    run(100);
    EXPECT_TRUE(noticeSays(FirstConnectionNotices::framesText()));

    setSwitch("swc_rx2", true);
    ASSERT_TRUE(waitFor([&] { return !notice()->isVisible(); }));
    // Set up, it stays away while the frames keep coming.
    run(300);
    EXPECT_FALSE(notice()->isVisible());
    closePort();
}

TEST_F(E2eFirstConnection, TheWaveWithNoCurveTickedIsSaidUntilACurveIs) {
    startSim({"--flight-hz", "100", "--rc-hz", "0", "--debug-hz", "0", "--custom-hz", "0"});
    open();
    setSwitch("swc_rx2", true);
    setSwitch("swc_flywaveshow", true);
    openPort();
    showPage(kWavePage);
    ASSERT_TRUE(waitFor([&] { return noticeSays(FirstConnectionNotices::curvesText()); }));
    // Elsewhere than on the chart it is not in the way.
    showPage(kBasicPage);
    ASSERT_TRUE(waitFor([&] { return !notice()->isVisible(); }));
    showPage(kWavePage);
    ASSERT_TRUE(waitFor([&] { return noticeSays(FirstConnectionNotices::curvesText()); }));

    window->waveView()->setSeriesVisible(1, true);
    ASSERT_TRUE(waitFor([&] { return !notice()->isVisible(); }));
    run(300);
    EXPECT_FALSE(notice()->isVisible());
    // The port closed, nothing is said either.
    window->waveView()->setSeriesVisible(1, false);
    closePort();
    EXPECT_FALSE(notice()->isVisible());
}

// An operator's settings (decoder on, curves ticked) show no notice at all.
TEST_F(E2eFirstConnection, AWindowSetUpShowsNoNoticeAtAll) {
    Settings setUp;
    setUp.advancedReceive = true;
    setUp.waveShow = true;
    setUp.series[0].visible = true;
    ASSERT_TRUE(setUp.save(settingsFile));
    startSim({"--flight-hz", "100", "--rc-hz", "20", "--debug-hz", "10", "--custom-hz", "50"});
    open();
    bool everShown = false;
    const auto watch = [&] { everShown |= notice()->isVisible(); };
    openPort();
    for (int page : {kBasicPage, kAdvancedPage, kWavePage, kFlightPage}) {
        showPage(page);
        ASSERT_TRUE(waitForTicks(kTimerTick, 10));
        watch();
        run(100);
        watch();
    }
    EXPECT_GT(window->state().counters.rx, 1000u);
    EXPECT_FALSE(everShown);
    closePort();
}

} // namespace
} // namespace torvex::testing
