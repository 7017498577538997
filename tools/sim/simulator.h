#pragma once
// The simulated controller's loop: frames of each kind at their rates, paced
// to the line, noise when asked, and everything received decoded.

#include <atomic>
#include <chrono>
#include <cstdio>

#include "tools/sim/control_decoder.h"
#include "tools/sim/flight_model.h"
#include "tools/sim/line_pacer.h"
#include "tools/sim/output_queue.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_port.h"

namespace torvex::sim {

class Simulator {
public:
    using Clock = std::chrono::steady_clock;

    Simulator(const SimOptions& options, SimPort& port, std::FILE* statsOut);

    // Runs until `stop` is set or the duration has passed, and prints the
    // summary; false when the device went away first.
    bool run(const std::atomic<bool>& stop);

private:
    // A frame kind due every `period`; a period of zero is off.
    struct Schedule {
        Clock::duration period{};
        Clock::time_point next{};
    };

    void produceDue(Clock::time_point now);
    void writeSome(Clock::time_point now);
    void readAll();
    [[nodiscard]] double secondsSinceStart(Clock::time_point now) const;
    void printStats(Clock::time_point now);

    const SimOptions& m_options;
    SimPort& m_port;
    std::FILE* m_statsOut;
    Clock::time_point m_start;
    FlightModel m_model;
    LinePacer m_pacer;
    OutputQueue m_out;
    ControlDecoder m_in;
    Schedule m_flight, m_rc, m_debug, m_custom, m_noise;
};

} // namespace torvex::sim
