// Throughput of the text-line reader: printed lines as firmware sends them
// ("roll:1.25 pitch:-0.5 …", eight named values; and plain CSV of eight
// values), cut into 2000-byte ticks as 500000 baud delivers them; alone, and
// through the whole receive pipeline with every display on (hex echo, the
// frame scanner's traces of the same bytes, the data pane, the wave), and a
// mixed stream of binary frames between the lines. Reports bytes per second;
// the line rate is 50 kB/s.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "link/frames.h"
#include "link/receive_pipeline.h"

namespace {

using namespace torvex;
using Bytes = std::vector<std::uint8_t>;

// At 50,000 bytes a second this is 40 ms of line, the amount that each benchmark iteration below
// handles.
constexpr std::size_t kTickBytes = 2000;
// A minimum: the generator stops after the line that reaches it. It also keeps the stream far
// longer than one tick, which the benchmark loops need, since they read a whole tick from offset 0
// without a further check.
constexpr std::size_t kStreamBytes = 4 << 20;

enum class Form { Named, Csv, Mixed };

// The generator's seed is fixed, so repeated runs of one form are fed the same bytes and their
// times can be compared.
Bytes printedStream(Form form) {
    static const char* const kNames[] = {"roll", "pitch", "yaw", "gx", "gy", "gz", "thr", "vbat"};
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> value(-500, 500);
    Bytes out;
    const auto add = [&out](std::string_view text) {
        out.insert(out.end(), text.begin(), text.end());
    };
    // The column names come once, ahead of the values; they are fed again whenever a benchmark
    // loop wraps to the start of the stream.
    if (form == Form::Csv)
        add("roll,pitch,yaw,gx,gy,gz,thr,vbat\r\n");
    for (int n = 0; out.size() < kStreamBytes; ++n) {
        std::string line;
        char field[48];
        for (int i = 0; i < 8; ++i) {
            // The longest field, " pitch:-500.000", takes 15 characters and the terminator, well
            // within the buffer.
            if (form == Form::Csv)
                std::snprintf(field, sizeof field, "%s%.3f", i ? "," : "", value(rng));
            else
                std::snprintf(field, sizeof field, "%s%s:%.3f", i ? " " : "", kNames[i],
                              value(rng));
            line += field;
        }
        add(line + "\r\n");
        if (form == Form::Mixed && n % 2 == 0) {
            Bytes data;
            for (int i = 0; i < 13; ++i)
                appendBigEndian16(data, static_cast<std::uint16_t>(rng() % 2000));
            data.push_back(0);
            data.push_back(0);
            const Bytes frame = buildFrame(kFunFlight, data);
            out.insert(out.end(), frame.begin(), frame.end());
        }
    }
    return out;
}

class SummingSink final : public RxSink {
public:
    double sum = 0;
    void addSample(int series, double x, double y) override {
        // A NaN is the one value unequal to itself; it counts as 0 here, because adding it once
        // would leave the sum NaN for the rest of the run.
        sum += series + x + (y == y ? y : 0);
    }
    void setDebugLed(int index, bool on) override { sum += index + on; }
    void setDebugNumber(int index, int value) override { sum += index + value; }
};

struct Counting final : TextLineTarget {
    double sum = 0;
    void textLine(std::string_view line, const TextColumn& column) override {
        sum += static_cast<double>(line.size() + column.given.count());
    }
};

void report(benchmark::State& bench) {
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * kTickBytes));
    // One iteration stands for 2000 / 50000 = 0.04 s of line. The flag multiplies that by the
    // iterations and divides by the time taken, so 40 µs an iteration reports 1000 times the line
    // rate.
    bench.counters["x_line_rate"] = benchmark::Counter(
        static_cast<double>(kTickBytes) / 50000.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TextLineReader(benchmark::State& bench, Form form) {
    const Bytes stream = printedStream(form);
    TextLineReader reader;
    ChannelNames names;
    Counting target;
    std::size_t at = 0;
    for (auto _ : bench) {
        // A tail shorter than a tick is skipped, so the bytes after the wrap do not continue the
        // line that was cut before it.
        if (at + kTickBytes > stream.size())
            at = 0;
        reader.feed(stream.data() + at, kTickBytes, names, target);
        at += kTickBytes;
    }
    // Using the sum after the loop keeps the compiler from discarding the work that produced it.
    benchmark::DoNotOptimize(target.sum);
    report(bench);
}

void BM_TextLinesPipelineAllDisplaysOn(benchmark::State& bench, Form form) {
    const Bytes stream = printedStream(form);
    LinkState state;
    RxSwitches sw;
    sw.textLines = true;
    sw.basicEcho = true;
    sw.advancedReceive = true;
    sw.frameTraces = true;
    sw.fixedFrameTraces = true;
    sw.dataShow = true;
    sw.advancedPageShown = true;
    sw.waveShow = true;
    SummingSink sink;
    ReceivePipeline pipeline(state, sink);
    std::size_t at = 0;
    for (auto _ : bench) {
        if (at + kTickBytes > stream.size())
            at = 0;
        pipeline.processBatch(stream.data() + at, kTickBytes, sw);
        at += kTickBytes;
        // What the display refresh does with the texts each tick.
        benchmark::DoNotOptimize(state.pending.rx1_text.data());
        // Emptied inside the timed loop, so no iteration starts with text left by the one before
        // and the cost of clearing is part of the figure.
        state.pending.rx1_text.clear();
        state.pending.rx2_text.clear();
        state.pending.datashow_text.clear();
    }
    benchmark::DoNotOptimize(sink.sum);
    report(bench);
}

} // namespace

BENCHMARK_CAPTURE(BM_TextLineReader, named, Form::Named);
BENCHMARK_CAPTURE(BM_TextLineReader, csv, Form::Csv);
BENCHMARK_CAPTURE(BM_TextLineReader, mixed, Form::Mixed);
BENCHMARK_CAPTURE(BM_TextLinesPipelineAllDisplaysOn, named, Form::Named);
BENCHMARK_CAPTURE(BM_TextLinesPipelineAllDisplaysOn, csv, Form::Csv);
BENCHMARK_CAPTURE(BM_TextLinesPipelineAllDisplaysOn, mixed, Form::Mixed);
BENCHMARK_MAIN();
