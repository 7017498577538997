// The memory torvex-replay takes for a large recording: writes a capture of
// custom frames (200 MB unless a size in MB is given), decodes it with the
// wave, the three panes and CSV on, and prints the tool's peak resident
// memory and its time. Prints figures; asserts nothing.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "capture/capture_writer.h"
#include "link/frames.h"

namespace {

using namespace torvex;

// A tick of 2000 bytes: custom frame 0xA3 of ten Int16 items, again and again.
std::vector<std::uint8_t> tickBytes(int tick) {
    // The loop stops at the first whole frame that reaches 2000 bytes, so a tick never ends inside
    // a frame and may run slightly past 2000.
    std::vector<std::uint8_t> bytes;
    while (bytes.size() < 2000) {
        std::vector<std::uint8_t> data;
        for (int item = 0; item < 10; ++item) {
            // The offset in the tick enters the value, so the frames of one tick differ. The
            // remainder stays below 30000, which fits a positive Int16, and goes out high byte
            // first: tick 0, item 1 of the first frame gives 311, stored as 0x01 0x37.
            const int value = (tick * 7 + item * 311 + static_cast<int>(bytes.size())) % 30000;
            data.push_back(static_cast<std::uint8_t>(value >> 8));
            data.push_back(static_cast<std::uint8_t>(value & 0xFF));
        }
        const std::vector<std::uint8_t> frame = buildFrame(0xA3, data);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 200.0;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("torvex_replay_memory_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto capture = folder / "flight.tvcap";
    std::string error;
    auto writer = CaptureWriter::create(capture, {0, "/dev/ttyUSB0:500000:None:8:1:None"}, error);
    if (!writer) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::uint64_t timeUs = 0;
    // The default of 200 stops at the first tick that brings size() to 209715200 bytes or more. An
    // argument that is not a number becomes 0 in atof, and the capture then holds no records.
    for (int tick = 0; writer->size() < static_cast<std::uint64_t>(megabytes * 1024 * 1024);
         ++tick) {
        timeUs += 40'000;
        writer->append(Direction::Received, timeUs, tickBytes(tick));
        // At 40 ms a tick, 25 ticks make one second of capture time, so one sent frame is recorded
        // per second, the first at tick 0.
        if (tick % 25 == 0) {
            const std::vector<std::uint8_t> control = buildFrame(0xA1, std::vector<std::uint8_t>(28, 5));
            writer->append(Direction::Sent, timeUs, control);
        }
        if (!writer->flush()) {
            std::fprintf(stderr, "%s\n", writer->errorText().c_str());
            return 1;
        }
    }
    const double fileMb = static_cast<double>(writer->size()) / (1024 * 1024);
    if (!writer->close()) {
        std::fprintf(stderr, "%s\n", writer->errorText().c_str());
        return 1;
    }

    std::string items;
    for (int item = 0; item < 10; ++item)
        items += " --set frame.2.item." + std::to_string(item) + "=1";
    std::string channels;
    for (int channel = 0; channel < 10; ++channel)
        channels += " --set channel." + std::to_string(channel) + ".frame=2";
    // exec puts the tool in the shell's place, so the exit status and memory that wait4 reports
    // belong to the tool's own process.
    const std::string command =
        std::string("exec ") + TORVEX_REPLAY + " --batch recorded --set swc_rxtx1=1 --set swc_rx2=1" +
        " --set swc_rxshow=1 --set swc_waveshow=1 --set swc_datashow=1 --set frame.2.enabled=1" +
        items + channels + " --csv /dev/null " + capture.string() + " >/dev/null";
    const auto start = std::chrono::steady_clock::now();
    // If the shell cannot be started, the child leaves by _exit, which skips the exit handlers and
    // buffered output copied from the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(folder);
    // A tool ended by a signal has no exit code and shows as -1. Linux gives ru_maxrss in
    // kilobytes, hence the division by 1024.
    std::printf("recording %.1f MB (custom frames, wave, panes and CSV on): exit %d, "
                "peak resident memory %.1f MB, %.1f s\n",
                fileMb, WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                static_cast<double>(usage.ru_maxrss) / 1024, seconds);
    return 0;
}
