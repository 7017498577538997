#pragma once
// The simulated controller's loop: the frame source's bytes written to the
// port as the line takes them, everything received decoded, holds and the
// end taken from flags that signal handlers set.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <span>

#include "capture/capture_writer.h"
#include "tools/sim/control_decoder.h"
#include "tools/sim/frame_source.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_port.h"

namespace torvex::sim {

struct RunFlags {
    std::atomic<bool> stop{false};
    std::atomic<bool> hold{false};    // hold while set, go on when cleared
    std::atomic<int> holdRequests{0}; // each one is answered with a summary once held
};

class Simulator {
public:
    using Clock = std::chrono::steady_clock;

    // With a writer, every write and read is recorded in it as it happens.
    Simulator(const SimOptions& options, SimPort& port, std::FILE* statsOut,
              CaptureWriter* record = nullptr);

    // Runs until `flags.stop` is set or the duration has passed, and prints
    // the summary; false when the device went away first. A hold prints the
    // counts once the line is at the end of a frame group.
    bool run(const RunFlags& flags);

private:
    void writeSome(Clock::time_point now);
    void readAll();
    void printStats(Clock::time_point now);
    void record(Direction direction, std::span<const std::uint8_t> bytes);
    void flushRecord();

    const SimOptions& m_options;
    SimPort& m_port;
    std::FILE* m_statsOut;
    CaptureWriter* m_record;
    Clock::time_point m_start;
    FrameSource m_source;
    ControlDecoder m_in;
    int m_holdsAnswered = 0;
};

} // namespace torvex::sim
