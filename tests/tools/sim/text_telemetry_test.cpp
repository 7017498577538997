// The simulator printing its telemetry as text lines, read back by the
// program's own receive pipeline: every line a column with the binary
// frame's values, the names from the lines, and in the mixed stream the
// binary frames decoded exactly as without the text mode.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <vector>

#include "link/receive_pipeline.h"
#include "tests/tools/sim/demo_receive.h"
#include "tools/sim/frame_source.h"

namespace torvex::sim {
namespace {

using namespace std::chrono_literals;
using Clock = FrameSource::Clock;

struct Sample {
    int series;
    double x;
    double y;
    bool operator==(const Sample&) const = default;
};

struct Sink final : RxSink {
    void addSample(int series, double x, double y) override { samples.push_back({series, x, y}); }
    void setDebugLed(int, bool) override {}
    void setDebugNumber(int, int value) override { numbers.push_back(value); }
    std::vector<Sample> samples;
    std::vector<int> numbers;
};

struct Received {
    LinkState state;
    Sink sink;
    std::uint64_t lines = 0;
    std::uint64_t skipped = 0;
};

// Two seconds of the simulator's bytes, unpaced, read in ticks of whatever
// it wrote each millisecond.
Received receive(TextMode mode, bool textLines, bool flightWave = false) {
    SimOptions options;
    options.baud = 0;
    options.text = mode;
    Received r;
    RxSwitches switches;
    testing::receiveDemoFrame(r.state, switches);
    switches.textLines = textLines;
    switches.flightWaveShow = flightWave;
    switches.waveShow = !flightWave;
    ReceivePipeline pipeline(r.state, r.sink);
    Clock::time_point now = Clock::now();
    FrameSource source(options, now);
    for (int ms = 0; ms < 2000; ++ms) {
        now += 1ms;
        source.produce(now);
        const std::size_t n = source.writable(now);
        pipeline.processBatch(source.data(), n, switches);
        source.written(n);
    }
    r.lines = pipeline.textLines().counts().lines;
    r.skipped = pipeline.textLines().counts().skipped;
    return r;
}

std::vector<double> valuesOf(const std::vector<Sample>& samples, int series) {
    std::vector<double> out;
    for (const Sample& s : samples)
        if (s.series == series)
            out.push_back(s.y);
    return out;
}

TEST(SimTextLines, EveryPrintedLineIsAColumnWithTheBinaryFramesValuesAndNames) {
    const Received binary = receive(TextMode::Off, false);
    ASSERT_GE(valuesOf(binary.sink.samples, 3).size(), 199u);
    for (const TextMode mode : {TextMode::Names, TextMode::Csv}) {
        SCOPED_TRACE(mode == TextMode::Names ? "names" : "csv");
        // The binary decoder is off: only the lines feed the channels.
        Received text = receive(mode, true);
        const ChannelNames& names = text.state.channelNames;
        EXPECT_EQ(names[0], "sine");
        EXPECT_EQ(names[1], "triangle");
        EXPECT_EQ(names[2], "count");
        EXPECT_EQ(names[3], "wave");
        EXPECT_EQ(names[4], "ms");
        EXPECT_EQ(text.skipped, 0u);
        // A line a frame, and a CSV header before every hundredth (once a
        // second). The reader passes over everything before its first line
        // end: the first line of names, the header of CSV.
        const std::vector<double> binaryCounter = valuesOf(binary.sink.samples, 3);
        const std::size_t sent = binaryCounter.size();
        const std::size_t columns = valuesOf(text.sink.samples, 3).size();
        const bool csv = mode == TextMode::Csv;
        EXPECT_EQ(columns, csv ? sent : sent - 1);
        EXPECT_EQ(text.lines, columns + (csv ? (sent + 99) / 100 - 1 : 0));
        EXPECT_EQ(static_cast<std::size_t>(text.state.wave.next_x), columns);
        const std::size_t skip = sent - columns;
        for (const int series : {1, 2, 3, 4, 5}) {
            const std::vector<double> printed = valuesOf(text.sink.samples, series);
            const std::vector<double> framed = valuesOf(binary.sink.samples, series);
            ASSERT_EQ(printed.size() + skip, framed.size()) << "Series" << series;
            for (std::size_t i = 0; i < printed.size(); ++i) {
                // The float item is printed with six digits; the others are whole numbers.
                if (series == 4)
                    EXPECT_NEAR(printed[i], framed[i + skip], 1e-5) << i;
                else
                    EXPECT_EQ(printed[i], framed[i + skip]) << "Series" << series << " " << i;
            }
        }
    }
}

TEST(SimTextLines, TheMixedStreamsFramesDecodeExactlyAsWithoutTheTextMode) {
    const Received off = receive(TextMode::Mixed, false, true);
    const Received on = receive(TextMode::Mixed, true, true);
    ASSERT_FALSE(off.sink.samples.empty());
    EXPECT_EQ(on.sink.samples, off.sink.samples);
    EXPECT_EQ(on.sink.numbers, off.sink.numbers);
    EXPECT_EQ(on.state.pending.rx2_text, off.state.pending.rx2_text);
    EXPECT_EQ(on.state.telemetry.rc_throt, off.state.telemetry.rc_throt);
    EXPECT_EQ(on.state.telemetry.roll, off.state.telemetry.roll);
    // Every line between the frames was read, none spoilt by them; only the
    // start, where the reader meets the stream inside a frame, may be skipped.
    EXPECT_GE(on.lines, 199u);
    EXPECT_LE(on.skipped, 1u);
    EXPECT_EQ(on.state.channelNames[2], "count");
}

} // namespace
} // namespace torvex::sim
