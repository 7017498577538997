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

} // namespace torvex
