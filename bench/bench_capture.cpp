// What recording the link costs the 40 ms tick at full line rate: the tick's
// 2000 received bytes and one 32-byte control frame appended as records, and
// the one write to the file at the end of the tick.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "ui/capture/link_recorder.h"

namespace {

using namespace torvex;

void BM_RecordOneTickAtLineRate(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "torvex_bench_capture.tvcap";
    std::vector<std::uint8_t> batch(2000), frame(32);
    for (std::size_t i = 0; i < batch.size(); ++i)
        batch[i] = static_cast<std::uint8_t>(i * 13);
    LinkRecorder recorder;
    std::string error;
    if (!recorder.start(path, "/dev/ttyUSB0:500000:None:8:1:None", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        recorder.received(batch);
        recorder.sent(frame);
        recorder.sent(frame);
        if (!recorder.flush())
            state.SkipWithError(recorder.errorText().c_str());
    }
    state.counters["file_MB"] = static_cast<double>(recorder.size()) / (1024 * 1024);
    recorder.stop();
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_RecordOneTickAtLineRate)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK_MAIN();
