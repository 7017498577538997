// The simulator's step mode measured by the program: a first-order rate
// loop on the line, its curves on the chart timed by the controller's own
// millisecond clock, the step response read between the cursors.

#include <cmath>

#include "analysis/step_response.h"
#include "tests/e2e/e2e_fixture.h"
#include "tools/sim/step_layout.h"
#include "ui/wave/chart_cursors.h"
#include "ui/wave/signal_analysis.h"
#include "ui/wave/step_measure.h"
#include "ui/wave/wave_graph.h"
#include "ui/wave/wave_plot.h"
#include "ui/wave/wave_view.h"

namespace torvex::testing {
namespace {

class E2eAnalysis : public E2eTest {};

TEST_F(E2eAnalysis, TheSimulatorsRateLoopIsMeasuredAsItsTimeConstantSays) {
    constexpr double kTauMs = 20;
    startSim({"--flight-hz", "0", "--rc-hz", "0", "--debug-hz", "0", "--custom-hz", "0", "--step",
              "first:20", "--step-period", "1", "--step-size", "300", "--send-late"});
    open();
    // Custom frame 2 with the step items on channels 1 … 3.
    FrameDef& def = window->state().frames[sim::kStepFrameIndex];
    def.Enabled = true;
    def.ItemType.fill(-1);
    for (std::size_t i = 0; i < sim::kStepItemTypes.size(); ++i) {
        def.ItemType[i] = sim::kStepItemTypes[i];
        window->state().channels[static_cast<int>(i)].SourceFrame = sim::kStepFrameIndex;
        window->state().channels[static_cast<int>(i)].SourceItem = static_cast<int>(i);
    }
    setSwitch("swc_rx2", true); // advanced receive
    setSwitch("swc_waveshow", true);
    showPage(kWavePage);
    WaveView& wave = *window->waveView();
    wave.setSeriesVisible(1, true);
    wave.setSeriesVisible(2, true);
    TimeBaseSettings clock;
    clock.kind = TimeBaseKind::Channel;
    clock.channel = 3;
    wave.setTimeBase(clock);
    openPort();

    // Two whole seconds: a step up and a step down.
    ASSERT_TRUE(waitFor([&] { return wave.sampleCount(1) >= 1100; }, 20000));
    key(Qt::Key_Space); // hold the picture
    const SampleStore& setpoint = wave.chart().series(1)->samples();
    // The first rise of the setpoint, and the cursors around it.
    int rise = -1;
    for (int i = 1; i < setpoint.size() && rise < 0; ++i) {
        if (setpoint.valueAt(i - 1) == 0 && setpoint.valueAt(i) == 300)
            rise = i;
    }
    ASSERT_GT(rise, 50);
    const double column = setpoint.keyAt(rise);
    ASSERT_LT(rise + 240, setpoint.size());
    wave.setCursorsOn(true);
    wave.cursors().place(ChartCursors::Which::A, column - 50);
    wave.cursors().place(ChartCursors::Which::B, setpoint.keyAt(rise + 240));
    // The keys are tested on the window; here the measurement of what the line carried.
    SignalAnalysis& analysis = *window->signalAnalysis();
    analysis.step().setOn(true);
    ASSERT_TRUE(analysis.step().isOn());
    ASSERT_TRUE(waitFor([&] { return analysis.step().result().status == StepStatus::Ok; }));

    const StepResponse& r = analysis.step().result();
    EXPECT_TRUE(analysis.step().inSeconds());
    EXPECT_NEAR(*r.riseTime, kTauMs / 1000 * std::log(9.0), 0.02 * kTauMs / 1000 * std::log(9.0));
    EXPECT_NEAR(*r.settlingTime, kTauMs / 1000 * std::log(20.0),
                0.02 * kTauMs / 1000 * std::log(20.0));
    EXPECT_NEAR(*r.delay, kTauMs / 1000 * std::log(2.0), 0.02 * kTauMs / 1000 * std::log(2.0));
    EXPECT_NEAR(r.overshootPercent, 0, 0.05);
    EXPECT_NEAR(r.finalValue, 300, 0.1);
    EXPECT_NEAR(r.steadyStateError, 0, 0.1);
}

} // namespace
} // namespace torvex::testing
