// The chart's overlays keep a buffered layer of their own only while shown:
// hidden, each layer shares the chart's buffer again, so an overlay nobody
// uses adds nothing to clear and lay over the window at every replot.

#include <functional>

#include "ui/wave/analysis/signal_analysis.h"
#include "ui/wave/analysis/step_measure.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/overlays/chart_statistics.h"
#include "ui/wave/overlays/cursor_readout.h"
#include "ui/wave/overlays/step_overlay.h"
#include "wave_fixture.h"

namespace torvex::test {
namespace {

class ChartOverlayTest : public WaveFixture {
protected:
    ChartOverlayTest() {
        view.initWindow();
        tick(200);
        settle();
    }

    SignalAnalysis analysis{view};
};

TEST_F(ChartOverlayTest, OnlyAShownOverlayHasABufferedLayerOfItsOwn) {
    struct Overlay {
        const char* name;
        ChartOverlay& overlay;
        std::function<void(bool)> setOn;
    };
    const Overlay overlays[] = {
        {"cursors", view.cursors(), [this](bool on) { view.setCursorsOn(on); }},
        {"statistics", view.statistics(), [this](bool on) { view.setStatisticsOn(on); }},
        {"read-out", view.readout(), [this](bool on) { view.setReadoutOn(on); }},
        {"step response", analysis.step().overlay(),
         [this](bool on) { analysis.step().setOn(on); }},
    };
    auto expectBufferedOnly = [&](const ChartOverlay* shown, const char* when) {
        for (const Overlay& o : overlays) {
            const bool on = &o.overlay == shown;
            EXPECT_EQ(o.overlay.isOn(), on) << o.name << ", " << when;
            EXPECT_EQ(o.overlay.visible(), on) << o.name << ", " << when;
            EXPECT_EQ(o.overlay.layer()->mode(), on ? QCPLayer::lmBuffered : QCPLayer::lmLogical)
                << o.name << ", " << when;
        }
    };

    expectBufferedOnly(nullptr, "as opened");
    for (const Overlay& o : overlays) {
        // A layer of its own, drawn above everything else on the chart.
        ASSERT_EQ(o.overlay.layer()->children().size(), 1) << o.name;
        EXPECT_EQ(o.overlay.layer()->children().front(), &o.overlay) << o.name;
        EXPECT_GT(o.overlay.layer()->index(), chart.layer(QStringLiteral("overlay"))->index())
            << o.name;

        o.setOn(true);
        chart.replot();
        settle();
        expectBufferedOnly(&o.overlay, o.name);

        o.setOn(false);
        chart.replot();
        settle();
        expectBufferedOnly(nullptr, o.name);
    }
}

} // namespace
} // namespace torvex::test
