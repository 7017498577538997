// The step mode's frames through the program's own receive pipeline, and
// the step response measured on what arrived: the simulator's system must
// show the rise, overshoot and settling its parameters promise.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/step_response.h"
#include "link/frames.h"
#include "link/receive_pipeline.h"
#include "tests/support/unit_step_figures.h"
#include "tools/sim/frame_source.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_stats.h"
#include "tools/sim/step_layout.h"
#include "tools/sim/step_model.h"

namespace torvex::sim {
namespace {

using namespace std::chrono_literals;

// Custom frame 2 received with the step items on channels 1 … 3.
class StepThroughPipeline : public ::testing::Test {
protected:
    // The pipeline member is already constructed when this body runs, so the frame definition and
    // channels are filled in on the state object it was given.
    StepThroughPipeline() {
        FrameDef& def = state.frames[kStepFrameIndex];
        def.Enabled = true;
        // Every item slot is set to -1 first, so only the slots written below carry a step item
        // type.
        def.ItemType.fill(-1);
        for (std::size_t i = 0; i < kStepItemTypes.size(); ++i) {
            def.ItemType[i] = kStepItemTypes[i];
            // Item i of the step frame feeds channel i, which arrives at the sink as series i + 1:
            // setpoint, response, then the frame's time in milliseconds.
            state.channels[static_cast<int>(i)].SourceFrame = kStepFrameIndex;
            state.channels[static_cast<int>(i)].SourceItem = static_cast<int>(i);
        }
        switches.advancedReceive = true;
        switches.waveShow = true;
    }

    // Keeps the y values of the three step series in arrival order. The tests read the same index
    // in all three vectors as one frame, so each frame has to add one value to each series. The x
    // given by the pipeline is dropped, because time is taken from the millisecond item in y_[2].
    struct Curves : RxSink {
        void addSample(int series, double, double y) override {
            // Series are numbered from 1; the check keeps the index below inside the three vectors
            // and ignores other series.
            if (series >= 1 && series <= 3)
                y_[static_cast<std::size_t>(series - 1)].push_back(y);
        }
        void setDebugLed(int, bool) override {}
        void setDebugNumber(int, int) override {}
        std::vector<double> y_[3];
    };

    // The frames of `seconds` at `hz`, as a frame source on a simulated
    // clock makes them.
    void run(const SimOptions& options, double seconds) {
        // The clock starts at its epoch and is advanced by hand, so a run needs no waiting and
        // does not depend on the machine's speed.
        const auto start = FrameSource::Clock::time_point{};
        FrameSource source(options, start);
        for (auto now = start;
             now <= start + std::chrono::duration_cast<FrameSource::Clock::duration>(
                                std::chrono::duration<double>(seconds));
             now += 1ms) {
            // The order matters: produce fills the source up to this moment, the pipeline reads
            // the n bytes in place, and only then does written(n) report them as taken.
            source.produce(now);
            const std::size_t n = source.writable(now);
            pipeline.processBatch(source.data(), n, switches);
            source.written(n);
        }
    }

    static SimOptions onlySteps(const StepParams& step) {
        SimOptions options;
        // With the other rates at zero only step frames are in the stream. A baud of 0 leaves it
        // unpaced, so no frame waits for line capacity.
        options.flightHz = options.rcHz = options.debugHz = options.customHz = 0;
        options.baud = 0;
        options.step = step;
        return options;
    }

    LinkState state;
    Curves curves;
    RxSwitches switches;
    ReceivePipeline pipeline{state, curves};
};

struct KnownStep {
    const char* name;
    const char* model;
    double delayMs;
    double gain;
};

TEST_F(StepThroughPipeline, MeasuredResponseIsTheSystemsOwn) {
    const KnownStep cases[] = {
        {"first order", "first:20", 0, 1},
        {"first order, dead time and gain", "first:15", 8, 0.8},
        {"second order", "second:8:0.3", 0, 1},
        {"second order, dead time", "second:12:0.6", 4, 1},
    };
    // The pipeline and link state carry over from case to case; only the curves and the frame
    // source start afresh.
    for (const KnownStep& c : cases) {
        SCOPED_TRACE(c.name);
        curves = {};
        StepParams step = *parseStepModel(c.model);
        step.delayS = c.delayMs / 1000;
        step.gain = c.gain;
        step.size = 300;
        step.periodS = 2;
        // A separate model with the same parameters, used only as the reference for the expected
        // figures.
        const StepModel model(step, 1);
        run(onlySteps(step), 2.9); // one step up at 1 s, one down at 2 s

        const std::vector<double>& ms = curves.y_[2];
        // More than 1400 frames in 2.9 s means a rate above about 480 a second, fine enough for
        // the 2 % tolerances below.
        ASSERT_GT(ms.size(), 1400u);
        // The stretch from 0.5 s to 1.9 s holds the step up at 1 s.
        std::vector<double> x, sp, y;
        for (std::size_t i = 0; i < ms.size(); ++i) {
            // Leaves 0.5 s of rest before the step and 0.9 s after it, and keeps the step down at
            // 2 s out of the measurement.
            if (ms[i] >= 500 && ms[i] < 1900) {
                x.push_back(ms[i] / 1000);
                sp.push_back(curves.y_[0][i]);
                y.push_back(curves.y_[1][i]);
            }
        }
        const StepResponse s = measureStepResponse({x, sp}, {x, y});
        ASSERT_EQ(s.status, StepStatus::Ok);
        EXPECT_NEAR(s.stepTime, 1.0, 1e-9);
        EXPECT_NEAR(s.setpointAfter, 300, 1e-3);
        // With a gain of 0.8 the response settles at 240 and the steady-state error is 60. Even
        // the slowest decay, 8 Hz with damping 0.3, has shrunk to under 0.001 of 300 after 0.9 s.
        EXPECT_NEAR(s.finalValue, 300 * c.gain, 0.01);
        EXPECT_NEAR(s.steadyStateError, 300 * (1 - c.gain), 0.01);

        // The answers read finely off the model's own unit response.
        const testing::UnitStepFigures want =
            testing::unitStepFigures([&](double t) { return model.unitResponse(t); }, 0.9);
        ASSERT_TRUE(s.riseTime && s.delay && s.settlingTime);
        EXPECT_NEAR(*s.riseTime, want.riseTime, 0.02 * want.riseTime);
        EXPECT_NEAR(*s.delay, want.delay, 0.02 * want.delay);
        EXPECT_NEAR(*s.settlingTime, want.settlingTime, 0.02 * want.settlingTime);
        // A first-order system has no overshoot, so 2 % of it would allow no deviation at all; the
        // floor of 0.05 covers that case. For damping 0.3 the overshoot is about 37 %, which
        // allows about 0.74.
        EXPECT_NEAR(s.overshootPercent, want.overshootPercent,
                    std::max(0.02 * want.overshootPercent, 0.05));
    }
}

TEST_F(StepThroughPipeline, FirstOrderAnswersAsItsTimeConstantSays) {
    // The period keeps its default, and the expectations below rely on it being 2 s: up at odd
    // seconds, down at even ones.
    StepParams step = *parseStepModel("first:20");
    step.size = 100;
    const StepModel model(step, 1);
    // Analytic: 1 - e^(-t/tau); 10-90 % rise tau ln 9, 5 % settling tau ln 20.
    EXPECT_NEAR(model.unitResponse(0.020 * std::log(10.0)), 0.9, 1e-12);
    EXPECT_DOUBLE_EQ(model.setpoint(0.5), 0);
    EXPECT_DOUBLE_EQ(model.setpoint(1.0), 100); // the step falls on 1 s exactly
    EXPECT_DOUBLE_EQ(model.setpoint(2.0), 0);
    // Long after many steps the response sits on the setpoint.
    EXPECT_NEAR(model.response(1000.9), 0, 1e-9);   // down since 1000 s
    EXPECT_NEAR(model.response(1001.9), 100, 1e-9); // up since 1001 s
    // One time constant after the step up, the response has covered 63.2 % of the way, here about
    // 63.2.
    EXPECT_NEAR(model.response(1001.0 + 0.020), 100 * (1 - std::exp(-1.0)), 1e-9);

    const StepParams second = *parseStepModel("second:10:0.3");
    const StepModel ringing(second, 1);
    const double zeta = 0.3, omega = 2 * std::numbers::pi * 10;
    // The first peak of an underdamped system comes half a damped oscillation after the step:
    // about 0.052 s here, where the response reaches about 1.37.
    const double peakTime = std::numbers::pi / (omega * std::sqrt(1 - zeta * zeta));
    EXPECT_NEAR(ringing.unitResponse(peakTime),
                1 + std::exp(-std::numbers::pi * zeta / std::sqrt(1 - zeta * zeta)), 1e-12);
}

TEST_F(StepThroughPipeline, NoiseIsAddedToTheResponseOnly) {
    StepParams step = *parseStepModel("first:20");
    step.noise = 2;
    // Ends before the first step at 1 s, so the noiseless response is zero and everything in y_[1]
    // is noise.
    run(onlySteps(step), 0.9);
    ASSERT_GT(curves.y_[1].size(), 400u);
    double sum = 0, squares = 0;
    for (std::size_t i = 0; i < curves.y_[1].size(); ++i) {
        EXPECT_EQ(curves.y_[0][i], 0); // before the first step
        sum += curves.y_[1][i];
        squares += curves.y_[1][i] * curves.y_[1][i];
    }
    const double n = static_cast<double>(curves.y_[1].size());
    EXPECT_NEAR(sum / n, 0, 0.5);
    // Root mean square about zero, which equals the standard deviation because the true mean is
    // zero. For 400 independent samples its spread is about 0.07, well inside 0.3.
    EXPECT_NEAR(std::sqrt(squares / n), 2, 0.3);
}

TEST(StepOptions, ParsedAndCountedOnlyWhenAsked) {
    std::vector<std::string> args = {"torvex-sim",
                                     "--step",
                                     "second:12.5:0.4",
                                     "--step-period",
                                     "3",
                                     "--step-size",
                                     "-150",
                                     "--step-delay",
                                     "5",
                                     "--step-gain",
                                     "0.9",
                                     "--step-noise",
                                     "1.5",
                                     "--step-hz",
                                     "250"};
    // The pointers refer into the strings of args, so args must not be changed while argv is in
    // use.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::string error;
    const auto options = parseOptions(static_cast<int>(argv.size()), argv.data(), error);
    ASSERT_TRUE(options) << error;
    ASSERT_TRUE(options->step);
    EXPECT_EQ(options->step->order, StepParams::Order::Second);
    EXPECT_DOUBLE_EQ(options->step->naturalHz, 12.5);
    EXPECT_DOUBLE_EQ(options->step->damping, 0.4);
    EXPECT_DOUBLE_EQ(options->step->periodS, 3);
    EXPECT_DOUBLE_EQ(options->step->size, -150);
    // The option is given in milliseconds and stored in seconds.
    EXPECT_DOUBLE_EQ(options->step->delayS, 0.005);
    EXPECT_DOUBLE_EQ(options->step->gain, 0.9);
    EXPECT_DOUBLE_EQ(options->step->noise, 1.5);
    EXPECT_DOUBLE_EQ(options->stepHz, 250);

    char name[] = "torvex-sim";
    char* plain[] = {name};
    const auto without = parseOptions(1, plain, error);
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->step);

    // Covers missing and surplus-free but incomplete parts, zero or negative values, text for a
    // number and an unknown order. Damping must lie strictly between 0 and 1, so both ends are
    // refused.
    for (const char* bad : {"first", "first:", "first:0", "first:-3", "first:x", "second:10",
                            "second:10:1", "second:10:0", "second:0:0.5", "third:1", ""}) {
        std::vector<std::string> copy = {"s", "--step", bad};
        std::vector<char*> v;
        for (std::string& a : copy)
            v.push_back(a.data());
        // Cleared so that a message left by the previous case cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(parseOptions(static_cast<int>(v.size()), v.data(), error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }

    // The summary names the step frames only in step mode.
    OutputQueue out(1000);
    (void)out.push(FrameKind::Step, std::vector<std::uint8_t>(16, 0));
    // Takes the whole 16-byte frame out of the queue, so that it counts as sent.
    out.written(16);
    KindCounts skipped{};
    ControlDecoder in;
    EXPECT_NE(statsJson({1, false, 0, out, skipped, true}, in).find("\"sent\":{\"step\":1,"),
              std::string::npos);
    // The same queue, with its step frame already sent, must not mention steps once the last flag
    // is false.
    EXPECT_EQ(statsJson({1, false, 0, out, skipped, false}, in).find("step"), std::string::npos);
}

} // namespace
} // namespace torvex::sim
