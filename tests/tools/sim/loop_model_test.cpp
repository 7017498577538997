// The flight loop mode's frames through the program's own receive pipeline,
// and the step response estimated from what arrived: the simulator's loops
// must answer as their parameters say.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "analysis/flight_step.h"
#include "link/receive_pipeline.h"
#include "tools/sim/frame_source.h"
#include "tools/sim/loop_layout.h"
#include "tools/sim/sim_options.h"

namespace torvex::sim {
namespace {

using namespace std::chrono_literals;

// Custom frame 3 received with its eight items on channels 1 … 8.
class LoopThroughPipeline : public ::testing::Test {
protected:
    // Item i of the frame goes to channels[i], which reaches the sink as series i + 1: item 0 is
    // series 1 and item 7 is series 8. The fill with -1 comes first, so entries beyond the loop's
    // items keep no type from before.
    LoopThroughPipeline() {
        FrameDef& def = state.frames[kLoopFrameIndex];
        def.Enabled = true;
        def.ItemType.fill(-1);
        for (std::size_t i = 0; i < kLoopItemTypes.size(); ++i) {
            def.ItemType[i] = kLoopItemTypes[i];
            state.channels[static_cast<int>(i)].SourceFrame = kLoopFrameIndex;
            state.channels[static_cast<int>(i)].SourceItem = static_cast<int>(i);
        }
        switches.advancedReceive = true;
        switches.waveShow = true;
    }

    struct Curves : RxSink {
        void addSample(int series, double, double y) override {
            // Series count from 1 and the array from 0; the range check keeps any other series
            // from indexing outside it.
            if (series >= 1 && series <= 8)
                y_[static_cast<std::size_t>(series - 1)].push_back(y);
        }
        void setDebugLed(int, bool) override {}
        void setDebugNumber(int, int) override {}
        // Entries 0 to 5 are three pairs, one per axis, as the estimator takes them; entry 6 is
        // the throttle, and entry 7 goes up by one with each frame, which shows up losses.
        std::vector<double> y_[8];
    };

    // Time is simulated from the clock's epoch, so 40 s of flight needs no waiting. All that is
    // writable is taken in every step, so the receiver never causes a backlog.
    void run(const SimOptions& options, double seconds) {
        const auto start = FrameSource::Clock::time_point{};
        FrameSource source(options, start);
        const auto end = start + std::chrono::duration_cast<FrameSource::Clock::duration>(
                                     std::chrono::duration<double>(seconds));
        for (auto now = start; now <= end; now += 1ms) {
            source.produce(now);
            const std::size_t n = source.writable(now);
            // Decoded before written() reports the bytes gone, while data() and n still describe
            // the same bytes.
            pipeline.processBatch(source.data(), n, switches);
            source.written(n);
        }
    }

    LinkState state;
    Curves curves;
    RxSwitches switches;
    ReceivePipeline pipeline{state, curves};
};

TEST_F(LoopThroughPipeline, TheEstimateFromTheFlightIsTheLoopsStepResponse) {
    SimOptions options;
    // With the other rates at zero, only loop frames compete for the line; baud 0 leaves it
    // unpaced.
    options.flightHz = options.rcHz = options.debugHz = options.customHz = 0;
    options.baud = 0;
    options.loopHz = 1000;
    LoopModelParams params;
    params.loop = *parseRateLoop("second:10:0.5:3");
    params.loop.resonanceHz = 140;
    params.loop.resonanceLevel = 3;
    // This takes a copy, so the resonance has to be set before it. The test's own params later
    // give the expected curve.
    options.loop = params;
    run(options, 40);

    ASSERT_GT(curves.y_[7].size(), 39000u);
    // Every frame arrived, a millisecond apart.
    for (std::size_t i = 1; i < curves.y_[7].size(); ++i)
        ASSERT_EQ(curves.y_[7][i] - curves.y_[7][i - 1], 1.0) << i;
    const RateLoop truth(params.loop, 0);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        // Axis 2, for example, reads entries 4 and 5. The 0.001 s spacing must match loopHz.
        const FlightStepEstimate e =
            estimateFlightStep(curves.y_[2 * axis], curves.y_[2 * axis + 1], 0.001);
        ASSERT_EQ(e.status, FlightStepStatus::Ok);
        double squares = 0;
        for (std::size_t i = 0; i < e.mean.size(); ++i) {
            // Sample i lies i milliseconds after the step, so sample 50 is compared with the true
            // response at 0.05 s.
            const double d = e.mean[i] - truth.unitStep(static_cast<double>(i) * 0.001);
            squares += d * d;
        }
        // The root mean square error over the whole curve; an empty curve gives 0/0, which fails
        // the comparison too.
        EXPECT_LT(std::sqrt(squares / static_cast<double>(e.mean.size())), 0.03);
    }
    for (double throttle : curves.y_[6])
        ASSERT_TRUE(throttle >= 0 && throttle <= 1);
}

TEST(LoopOptions, TheLoopsAndTheirNoiseAreParsed) {
    // The noise stands before --loop and the resonance after it, so parsing the loop must keep
    // what was already set.
    const char* argv[] = {"torvex-sim",       "--loop-noise", "4",         "--loop", "first:25:6",
                          "--loop-resonance", "150:2.5",      "--loop-hz", "800"};
    std::string error;
    const auto options =
        parseOptions(static_cast<int>(std::size(argv)), const_cast<char**>(argv), error);
    ASSERT_TRUE(options) << error;
    ASSERT_TRUE(options->loop);
    EXPECT_EQ(options->loop->loop.order, RateLoopParams::Order::First);
    // Times are given in milliseconds and kept in seconds: 25 becomes 0.025, and the delay of 6
    // becomes 0.006.
    EXPECT_DOUBLE_EQ(options->loop->loop.timeConstantS, 0.025);
    EXPECT_DOUBLE_EQ(options->loop->loop.delayS, 0.006);
    EXPECT_DOUBLE_EQ(options->loop->loop.noise, 4);
    EXPECT_DOUBLE_EQ(options->loop->loop.resonanceHz, 150);
    EXPECT_DOUBLE_EQ(options->loop->loop.resonanceLevel, 2.5);
    EXPECT_DOUBLE_EQ(options->loopHz, 800);

    // Among these are a missing field, a negative time, an unknown order and a delay that is no
    // number.
    for (const char* bad :
         {"second:10", "second:10:1.5", "first:-3", "third:1", "first:20:x", "second:8:0.5:2000"}) {
        const char* again[] = {"torvex-sim", "--loop", bad};
        EXPECT_FALSE(parseOptions(3, const_cast<char**>(again), error)) << bad;
    }
}

} // namespace
} // namespace torvex::sim
