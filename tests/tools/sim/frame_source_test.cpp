// The frame source on a simulated clock, its bytes decoded by the program's
// own receive pipeline: what the line carried is what the counts say.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "link/frames.h"
#include "link/receive_pipeline.h"
#include "tests/tools/sim/demo_receive.h"
#include "tools/sim/frame_source.h"

namespace torvex::sim {
namespace {

using namespace std::chrono_literals;
using Clock = FrameSource::Clock;

constexpr int kCounterSeries = 3;      // channel 3 carries the demo frame's counter
constexpr int kMillisecondsSeries = 5; // channel 5 the milliseconds it was made at
constexpr std::size_t kAnyRoom = std::numeric_limits<std::size_t>::max();

SimOptions onlyThese(double flightHz, double customHz, double debugHz) {
    SimOptions options;
    options.flightHz = flightHz;
    options.customHz = customHz;
    options.debugHz = debugHz;
    options.rcHz = 0;
    return options;
}

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class FrameSourceTest : public ::testing::Test {
protected:
    FrameSourceTest() { testing::receiveDemoFrame(state, switches); }

    // Every millisecond for `duration` the source makes what is due and the
    // line takes what it may write, at most `room` bytes (0: a peer that
    // reads nothing). What the line took goes through the receive pipeline;
    // taking less than was offered is a refusal, as a full line's is.
    void run(FrameSource& source, std::chrono::milliseconds duration, std::size_t room = kAnyRoom) {
        for (auto left = duration; left > 0ms; left -= 1ms) {
            now += 1ms;
            source.produce(now);
            const std::size_t offered = source.writable(now);
            const std::size_t n = std::min(offered, room);
            if (n > 0) {
                pipeline.processBatch(source.data(), n, switches);
                carried += static_cast<std::int64_t>(n);
                source.written(n);
            }
            if (n < offered)
                source.lineRefused();
        }
    }

    [[nodiscard]] int flightTraces() const { return countOf(state.pending.rx2_text, "88AF1C "); }

    // Counter gaps: each is a frame that went out but did not arrive whole.
    [[nodiscard]] int counterGaps() const {
        int gaps = 0;
        for (std::size_t i = 1; i < sink.counters.size(); ++i)
            if (sink.counters[i] != (sink.counters[i - 1] + 1) % 65536)
                ++gaps;
        return gaps;
    }

    struct Sink final : RxSink {
        void addSample(int series, double, double y) override {
            if (series == kCounterSeries)
                counters.push_back(static_cast<int>(y));
            if (series == kMillisecondsSeries)
                madeAtMs.push_back(static_cast<std::int64_t>(y));
        }
        void setDebugLed(int, bool) override {}
        void setDebugNumber(int, int value) override { steps.push_back(value); }
        std::vector<int> counters;
        std::vector<std::int64_t> madeAtMs;
        std::vector<int> steps;
    };

    Clock::time_point now = Clock::now();
    LinkState state;
    Sink sink;
    RxSwitches switches;
    ReceivePipeline pipeline{state, sink};
    std::int64_t carried = 0;
};

TEST_F(FrameSourceTest, PacedBelowItsDemandItKeepsTheLineRateAndNumbersOnlyWhatItSends) {
    // 100 flight and 100 custom frames and 5 debug steps a second are about
    // 5100 bytes a second; 9600 baud carries 960.
    SimOptions options = onlyThese(100, 100, 5);
    options.baud = 9600;
    FrameSource source(options, now);
    run(source, 10s);

    EXPECT_NEAR(static_cast<double>(carried), 9600.0, 2.0);
    EXPECT_EQ(source.queue().bytesWritten(), carried);
    const auto sent = [&](FrameKind kind) { return source.queue().sent(kind); };
    const auto skipped = [&](FrameKind kind) { return source.skipped()[kindIndex(kind)]; };
    EXPECT_GT(skipped(FrameKind::Flight), 0);
    EXPECT_GT(skipped(FrameKind::Custom), 0);
    // Every frame due was either sent, skipped or is still waiting (the
    // queue's 256 bytes hold at most 14 frames).
    for (const FrameKind kind : {FrameKind::Flight, FrameKind::Custom}) {
        EXPECT_LE(sent(kind) + skipped(kind), 1001);
        EXPECT_GE(sent(kind) + skipped(kind), 1001 - 14);
    }

    // What went out arrived whole, numbered without a gap: a skipped frame
    // took no number.
    EXPECT_EQ(flightTraces(), sent(FrameKind::Flight));
    ASSERT_EQ(static_cast<std::int64_t>(sink.counters.size()), sent(FrameKind::Custom));
    EXPECT_EQ(sink.counters.front(), 0);
    EXPECT_EQ(counterGaps(), 0);
    EXPECT_EQ(sent(FrameKind::Debug) % 3, 0);
    ASSERT_EQ(static_cast<std::int64_t>(sink.steps.size()), sent(FrameKind::Debug) / 3);
    for (std::size_t i = 0; i < sink.steps.size(); ++i)
        EXPECT_EQ(sink.steps[i], static_cast<int>(i));
}

// 40 kB/s on a 50 kB/s line, and the peer reads nothing for a second: the
// backlog drains at 10 kB/s once it reads again, in four seconds.
class StalledPeer : public FrameSourceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StalledPeer, InRealTimeFramesAreSkippedAndInLateModeTheyWait) {
    const bool late = GetParam();
    SimOptions options = onlyThese(800, 800, 0);
    options.sendLate = late;
    FrameSource source(options, now);
    run(source, 1s);
    run(source, 1s, 0);
    run(source, 6s);

    const std::int64_t due = 8 * 800 + 1;
    for (const FrameKind kind : {FrameKind::Flight, FrameKind::Custom}) {
        const std::int64_t skipped = source.skipped()[kindIndex(kind)];
        const std::int64_t sent = source.queue().sent(kind);
        if (late) {
            EXPECT_EQ(skipped, 0);
            EXPECT_GE(sent, due - 2); // all of it, late; one may still wait
        } else {
            EXPECT_GE(skipped, 500); // most of the stalled second
            EXPECT_GE(sent + skipped, due - 2);
        }
    }
    EXPECT_EQ(flightTraces(), source.queue().sent(FrameKind::Flight));
    EXPECT_EQ(static_cast<std::int64_t>(sink.counters.size()),
              source.queue().sent(FrameKind::Custom));
    EXPECT_EQ(counterGaps(), 0);
}

// A peer that read nothing for three seconds (a closed port) reads again: the
// first frame it gets was made as it came back, not in the stall; the frames
// made meanwhile are skipped, and the counter runs on without a gap.
TEST_F(FrameSourceTest, AfterALongStallOnlyLiveFramesGoOut) {
    SimOptions options = onlyThese(100, 100, 5);
    FrameSource source(options, now);
    run(source, 1s);
    const std::size_t before = sink.madeAtMs.size();
    ASSERT_GT(before, 0u);
    run(source, 3s, 0);
    EXPECT_EQ(sink.madeAtMs.size(), before);
    run(source, 1s);

    ASSERT_GT(sink.madeAtMs.size(), before);
    const std::int64_t stallEndMs = 4000;
    EXPECT_GE(sink.madeAtMs[before], stallEndMs - 1) << "a frame made in the stall came late";
    EXPECT_LE(sink.madeAtMs[before], stallEndMs + 10);
    EXPECT_GE(source.skipped()[kindIndex(FrameKind::Custom)], 290);
    EXPECT_GE(source.skipped()[kindIndex(FrameKind::Debug)], 3 * 14);
    EXPECT_EQ(counterGaps(), 0);
    for (std::size_t i = 0; i < sink.steps.size(); ++i)
        ASSERT_EQ(sink.steps[i], static_cast<int>(i));
}

INSTANTIATE_TEST_SUITE_P(Modes, StalledPeer, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Late" : "RealTime"; });

TEST_F(FrameSourceTest, AHoldLetsTheStepOnTheLineEndAndTimeStandsStillUntilItGoesOn) {
    SimOptions options = onlyThese(0, 0, 50);
    FrameSource source(options, now);
    // A slow peer (4 bytes a millisecond) so that a step is on the line a while.
    run(source, 1s, 4);
    while (source.queue().bytesToGroupEnd() == 0)
        run(source, 1ms, 4);
    source.hold(now);
    EXPECT_FALSE(source.held()); // the step on the line goes out first
    run(source, 10ms, 4);
    ASSERT_TRUE(source.held());
    const std::int64_t debugAtHold = source.queue().sent(FrameKind::Debug);
    const std::int64_t bytesAtHold = source.queue().bytesWritten();
    EXPECT_EQ(debugAtHold % 3, 0);
    EXPECT_EQ(static_cast<std::int64_t>(sink.steps.size()), debugAtHold / 3);

    run(source, 5s);
    EXPECT_EQ(source.queue().bytesWritten(), bytesAtHold);
    EXPECT_EQ(source.queue().sent(FrameKind::Debug), debugAtHold);

    source.resume(now);
    run(source, 1s);
    // About 2 s of running time at 50 steps a second: the held 5 s made none
    // and left no burst behind.
    const std::int64_t steps = source.queue().sent(FrameKind::Debug) / 3;
    EXPECT_GE(steps, 100);
    EXPECT_LE(steps, 102);
    EXPECT_EQ(source.skipped()[kindIndex(FrameKind::Debug)], 0);
    for (std::size_t i = 0; i < sink.steps.size(); ++i)
        ASSERT_EQ(sink.steps[i], static_cast<int>(i));
}

} // namespace
} // namespace torvex::sim
