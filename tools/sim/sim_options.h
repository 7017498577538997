#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/sim/loop_model.h"
#include "tools/sim/step_model.h"
#include "tools/sim/text_telemetry.h"

namespace torvex::sim {

struct SimOptions {
    std::string linkPath;       // --link: a symbolic link to the pseudo-terminal
    std::string devicePath;     // --device: a real serial device instead
    // --tcp-listen [ADDRESS:]PORT, --tcp HOST:PORT, --udp HOST:PORT,
    // --udp-listen [ADDRESS:]PORT: a network link instead (one of them).
    std::string tcpListen;
    std::string tcpConnect;
    std::string udpPeer;
    std::string udpListen;
    std::int64_t baud = 500000; // paces the bytes sent; 0 sends unpaced
    double flightHz = 100;
    double rcHz = 20;
    double debugHz = 5;
    double customHz = 100;
    double noiseRate = 0; // noise bursts and bad-sum frames per second
    std::uint32_t seed = 1;
    double durationS = 0;   // 0 runs until a signal
    bool stats = false;     // a summary line every second, not only at exit
    bool sendLate = false;  // a frame that finds the line busy waits instead of being skipped
    bool startHeld = false; // sends nothing until told to go on (SIGUSR2)
    std::string recordPath; // --record: a capture file of everything sent and received
    std::optional<StepParams> step;      // --step: the step-response frame and its system
    double stepHz = 500;                 // step frames per second while --step is given
    std::optional<LoopModelParams> loop; // --loop: the flight loop frame and its loops
    double loopHz = 500;                 // loop frames per second while --loop is given
    TextMode text = TextMode::Off;       // --text: the custom frame's values as printed lines
    bool help = false;                   // --help, -h: the usage, and nothing else is done
    bool version = false;                // --version, -v
};

// Parses the command line; on a mistake returns nothing and sets `error`.
[[nodiscard]] std::optional<SimOptions> parseOptions(int argc, char** argv, std::string& error);

[[nodiscard]] const char* usageText();

} // namespace torvex::sim
