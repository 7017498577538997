// Throughput of the receive pipeline on a mixed capture: flight-status, RC,
// debug and ten-item custom frames with some noise, cut into 2000-byte ticks
// as 500000 baud delivers them. Reports bytes per second; the line rate is
// 50 kB/s.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "link/frames.h"
#include "link/receive_pipeline.h"

namespace {

using namespace torvex;
using Bytes = std::vector<std::uint8_t>;

// At 50000 bytes a second this is 40 ms of line time.
constexpr std::size_t kTickBytes = 2000;

void append(Bytes& out, const Bytes& part) { out.insert(out.end(), part.begin(), part.end()); }

// Builds the capture in rounds of eight parts: three custom frames, two flight, one RC, one debug
// and one burst of noise. The fixed seed gives the same bytes on every run, so timings can be
// compared.
Bytes mixedCapture(std::size_t size) {
    std::mt19937 rng(7);
    Bytes out;
    int n = 0;
    while (out.size() < size) {
        Bytes data;
        switch (n++ % 8) {
        case 0:
        case 1:
        case 2: {  // ten-item custom frame: 5 × Int16, 3 × Float, Uint8, Int32
            for (int i = 0; i < 5; ++i)
                appendBigEndian16(data, static_cast<std::uint16_t>(rng()));
            // Only the first of the twelve bytes is fixed; the second and third floats may hold
            // any bit pattern.
            for (int i = 0; i < 3 * 4; ++i)
                data.push_back(static_cast<std::uint8_t>(i == 0 ? 0x3F : rng()));
            data.push_back(static_cast<std::uint8_t>(rng()));
            for (int i = 0; i < 4; ++i)
                data.push_back(static_cast<std::uint8_t>(rng()));
            // The switch has already advanced n, so cases 0, 1 and 2 use 0xA2, 0xA1 and 0xA2. The
            // payload is 10 + 12 + 1 + 4 = 27 bytes.
            append(out, buildFrame(0xA1 + (n % 2), data));
            break;
        }
        case 3:
        case 4:
            for (int i = 0; i < 13; ++i)
                appendBigEndian16(data, static_cast<std::uint16_t>(rng() % 2000));
            // Two zero bytes after the thirteen 16-bit values bring the payload to 28 bytes.
            data.push_back(0);
            data.push_back(0);
            append(out, buildFrame(kFunFlight, data));
            break;
        case 5:
            for (int i = 0; i < 9; ++i)
                appendBigEndian16(data, static_cast<std::uint16_t>(1000 + rng() % 1000));
            append(out, buildFrame(kFunRc, data));
            break;
        case 6:
            data = {static_cast<std::uint8_t>(7 + rng() % 6), 1, 2};
            append(out, buildFrame(kFunDebug, data));
            break;
        default:
            for (int i = 0; i < 3; ++i)
                out.push_back(static_cast<std::uint8_t>(rng()));  // noise
        }
    }
    // The last part may run past the size, so the capture can end in the middle of a frame.
    out.resize(size);
    return out;
}

// Adds up whatever the pipeline delivers, which gives each call a cheap effect that the benchmark
// can read at the end.
class SummingSink final : public RxSink {
public:
    double sum = 0;
    void addSample(int series, double x, double y) override { sum += series + x + y; }
    void setDebugLed(int index, bool on) override { sum += index + on; }
    void setDebugNumber(int index, int value) override { sum += index + value; }
};

void configure(LinkState& state, RxSwitches& sw, bool displaysOn, bool flightWave) {
    for (int k = 0; k < 2; ++k) {
        FrameDef& def = state.frames[k];
        def.Enabled = true;
        def.Shown = true;
        // These types must follow the order of the custom payload in mixedCapture, or the items
        // would be cut at the wrong bytes.
        for (int i = 0; i < 5; ++i)
            def.ItemType[static_cast<std::size_t>(i)] = kInt16;
        for (int i = 5; i < 8; ++i)
            def.ItemType[static_cast<std::size_t>(i)] = kFloat;
        def.ItemType[8] = kUint8;
        def.ItemType[9] = kInt32;
    }
    // Ten channels to a frame, in item order: channel 13 would take item 3 of frame 1.
    for (int c = 0; c < kChannelCount; ++c) {
        state.channels[c].SourceFrame = c / 10;
        state.channels[c].SourceItem = c % 10;
    }
    // These two stay on in every variant, so the runs differ only in their display switches.
    sw.advancedReceive = true;
    sw.sumCheck = true;
    sw.basicEcho = displaysOn;
    sw.frameTraces = displaysOn;
    sw.dataShow = displaysOn;
    sw.advancedPageShown = displaysOn;
    sw.dataShowChannel = 3;
    sw.fixedFrameTraces = displaysOn;
    // At most one of the two wave switches is on, and with the displays off neither is, whatever
    // flightWave says.
    sw.waveShow = displaysOn && !flightWave;
    sw.flightWaveShow = displaysOn && flightWave;
}

void runPipeline(benchmark::State& bench, bool displaysOn, bool flightWave) {
    // Made before the timed loop, so building the 4 MiB is not measured.
    const Bytes capture = mixedCapture(4 << 20);
    LinkState state;
    RxSwitches sw;
    configure(state, sw, displaysOn, flightWave);
    SummingSink sink;
    ReceivePipeline pipeline(state, sink);
    std::size_t at = 0;
    for (auto _ : bench) {
        // Only whole ticks are fed: 2097 of them fit in 4194304 bytes, and the last 304 bytes are
        // skipped before starting over.
        if (at + kTickBytes > capture.size())
            at = 0;
        pipeline.processBatch(capture.data() + at, kTickBytes, sw);
        at += kTickBytes;
        // What the display refresh does with the texts each tick.
        benchmark::DoNotOptimize(state.pending.rx1_text.data());
        // Emptied each tick, so one batch's text does not carry into the next and distort its
        // cost.
        state.pending.rx1_text.clear();
        state.pending.rx2_text.clear();
        state.pending.datashow_text.clear();
    }
    benchmark::DoNotOptimize(sink.sum);
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * kTickBytes));
    // Each iteration stands for 0.04 s of line time, and the rate flag multiplies by the
    // iterations and divides by the time spent: 40 microseconds per tick would read as 1000 times
    // the line rate.
    bench.counters["x_line_rate"] = benchmark::Counter(
        static_cast<double>(kTickBytes) / 50000.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PipelineAllDisplaysOn(benchmark::State& s) { runPipeline(s, true, false); }
void BM_PipelineAllDisplaysOnFlightWave(benchmark::State& s) { runPipeline(s, true, true); }
void BM_PipelineAllDisplaysOff(benchmark::State& s) { runPipeline(s, false, false); }

} // namespace

BENCHMARK(BM_PipelineAllDisplaysOn);
BENCHMARK(BM_PipelineAllDisplaysOnFlightWave);
BENCHMARK(BM_PipelineAllDisplaysOff);
BENCHMARK_MAIN();
