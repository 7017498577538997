// The simulator's step mode measured by the program: a first-order rate
// loop on the line, its curves on the chart timed by the controller's own
// millisecond clock, the step response read between the cursors.

#include <QTest>

#include <cmath>

#include "analysis/step_response.h"
#include "tests/e2e/e2e_fixture.h"
#include "tools/sim/step_layout.h"
#include "ui/wave/analysis/signal_analysis.h"
#include "ui/wave/analysis/step_measure.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/page/wave_view.h"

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

    // Two whole seconds: a step up and a step down. The port was opened on
    // the basic page; the operator comes back to the wave page with F3.
    ASSERT_TRUE(waitFor([&] { return wave.sampleCount(1) >= 1100; }, 20000));
    showPage(kWavePage);
    key(Qt::Key_Space); // hold the picture
    ASSERT_TRUE(wave.held());
    const SampleStore& setpoint = wave.chart().series(1)->samples();
    // The first rise of the setpoint with room for cursor A before it (the
    // frames the simulator sent before the open are dropped, so where the
    // curve begins depends on the machine's pace), and the cursors around it.
    int rise = -1;
    for (int i = 51; i < setpoint.size() && rise < 0; ++i) {
        if (setpoint.valueAt(i - 1) == 0 && setpoint.valueAt(i) == 300)
            rise = i;
    }
    ASSERT_GT(rise, 50);
    ASSERT_LT(rise + 240, setpoint.size());
    key(Qt::Key_F5);
    ASSERT_TRUE(wave.cursorsOn());
    // A click puts A before the rise, a Shift+click B after it has settled;
    // a pixel is a column or two wide, so the arrows then set them exactly.
    WavePlot& chart = wave.chart();
    const auto click = [&](double column, Qt::KeyboardModifiers modifiers) {
        const QPoint at(qRound(chart.xAxis->coordToPixel(column)),
                        chart.axisRect()->rect().center().y());
        QTest::mouseClick(&chart, Qt::LeftButton, modifiers, at);
    };
    const double a = setpoint.keyAt(rise) - 50;
    const double b = setpoint.keyAt(rise + 240);
    ASSERT_TRUE(chart.xAxis->range().contains(a) && chart.xAxis->range().contains(b));
    click(a, Qt::NoModifier);
    click(b, Qt::ShiftModifier);
    ChartCursors& cursors = wave.cursors();
    ASSERT_TRUE(cursors.a() && cursors.b());
    ASSERT_LE(std::abs(*cursors.a() - a), 4);
    ASSERT_LE(std::abs(*cursors.b() - b), 4);
    for (int i = 0; i < 4 && *cursors.a() != a; ++i)
        key(*cursors.a() < a ? Qt::Key_Right : Qt::Key_Left);
    for (int i = 0; i < 4 && *cursors.b() != b; ++i)
        key(*cursors.b() < b ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(cursors.a(), a);
    ASSERT_EQ(cursors.b(), b);
    key(Qt::Key_F11);
    SignalAnalysis& analysis = *window->signalAnalysis();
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
