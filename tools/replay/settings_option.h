#pragma once

#include <string>

#include "link/rx_switches.h"
#include "link/shared_state.h"

namespace torvex {

// Loads the frame definitions, the channels (mapping, scales and names), the
// sum check, the four function switches and the text-line mode from a settings file. Returns false
// with a one-line reason when the file cannot be used.
[[nodiscard]] bool applySettingsFile(const std::string& path, LinkState& state,
                                     RxSwitches& switches, std::string& error);

} // namespace torvex
