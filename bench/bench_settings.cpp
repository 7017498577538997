// What loading a settings file costs: the time of one load and save, and the
// memory the file held in memory takes, for the program's own file and for
// files near the size limit made of short lines (the worst case per byte).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/settings_file.h"

namespace {

using namespace torvex;
namespace fs = std::filesystem;

fs::path benchFile(const std::string& name, const std::string& bytes) {
    const fs::path path = fs::temp_directory_path() / ("torvex_bench_" + name + ".ini");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The program's own file: every key written once from the defaults.
std::string ownFile() {
    const fs::path path = fs::temp_directory_path() / "torvex_bench_own.ini";
    fs::remove(path);
    (void)Settings{}.save(path);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Key lines of `lineBytes` bytes in one section until the file is just below
// the limit: "k1=000\r\n", "k2=000\r\n" … (every key its own), or "a=1\r\n"
// over and over when the lines are too short for their own keys.
std::string shortLines(std::size_t lineBytes) {
    std::string out = "[波形设置]\r\n";
    // Room for the keys a save adds, so the next load still reads the file.
    const std::size_t limit = SettingsFile::kSizeLimit - (64 << 10);
    for (std::size_t n = 0; out.size() + lineBytes <= limit; ++n) {
        std::string line = lineBytes < 16 ? "a=" : "k" + std::to_string(n) + "=";
        line.resize(lineBytes - 2, '0');
        out += line + "\r\n";
    }
    return out;
}

std::size_t heapInUse() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd; // large blocks come from mmap
}

void loadAndSave(benchmark::State& state, const std::string& name, const std::string& bytes) {
    const fs::path path = benchFile(name, bytes);
    std::size_t held = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        SettingsFile file(path);
        Settings settings;
        if (!file.load(settings).empty())
            state.SkipWithError("the file was not read");
        held = heapInUse() - before;
        const SaveResult saved = file.save(settings);
        if (!saved.ok())
            state.SkipWithError(saved.error.c_str());
        benchmark::DoNotOptimize(settings);
    }
    const double fileBytes = static_cast<double>(fs::file_size(path));
    state.counters["file_MB"] = fileBytes / (1 << 20);
    state.counters["held_MB"] = static_cast<double>(held) / (1 << 20);
    state.counters["held_per_file_byte"] = static_cast<double>(held) / fileBytes;
    fs::remove(path);
}

void BM_LoadAndSaveOwnFile(benchmark::State& state) {
    loadAndSave(state, "own", ownFile());
}

void BM_LoadAndSaveFileOfShortLines(benchmark::State& state) {
    loadAndSave(state, "short" + std::to_string(state.range(0)),
                shortLines(static_cast<std::size_t>(state.range(0))));
}

} // namespace

BENCHMARK(BM_LoadAndSaveOwnFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSaveFileOfShortLines)->Arg(5)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
