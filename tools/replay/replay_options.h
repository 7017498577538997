#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "link/rx_switches.h"
#include "link/shared_state.h"

namespace torvex {

struct ReplayOptions {
    std::string capture; // a file, or "-" for standard input
    std::optional<std::string> settings;
    std::size_t batch = 2000;
    bool recordedBatches = false; // --batch recorded: a capture's own batches are the ticks
    std::optional<std::string> csv;
    std::vector<std::string> assignments; // NAME=VALUE, applied in order after the settings
    bool help = false;                    // --help, -h: the usage, and nothing else is done
    bool version = false;                 // --version, -v
};

// Reads the command line; returns the reason on failure.
[[nodiscard]] std::optional<std::string> parseReplayOptions(int argc, char** argv,
                                                            ReplayOptions& options);

// Applies one NAME=VALUE to the switches or tables; returns the reason on failure.
[[nodiscard]] std::optional<std::string> applyAssignment(const std::string& assignment,
                                                         LinkState& state, RxSwitches& switches);

inline constexpr const char* kReplayUsage =
    "usage: torvex-replay [--settings FILE] [--batch N|recorded] [--csv FILE] "
    "[--set NAME=VALUE]... CAPTURE";

// What --help prints after the usage line.
inline constexpr const char* kReplayHelp =
    "Decodes a capture recorded by torvex (F7), or a raw dump of received bytes\n"
    "(\"-\" reads standard input), tick by tick as the program's receive pipeline\n"
    "does, and prints what came out as JSON.\n"
    "  --settings FILE    frames, channels, sum check and switches from SETSAVE.INI\n"
    "  --batch N|recorded bytes per tick, or the ticks as they were recorded\n"
    "  --csv FILE         also the wave samples and telemetry as CSV\n"
    "  --set NAME=VALUE   one setting, such as frame.0.enabled=1\n"
    "  -h, --help         print this text and end\n"
    "  -v, --version      print the version and end\n";

} // namespace torvex
