#pragma once

#include <string>

#include "link/rx_switches.h"
#include "link/shared_state.h"

namespace torvex {

// Loads the frame definitions, the channels (mapping and scales), the sum
// check and the four function switches from a settings file. Returns false
// with a one-line reason when the file cannot be used.
[[nodiscard]] bool applySettingsFile(const std::string& path, LinkState& state,
                                     RxSwitches& switches, std::string& error);

} // namespace torvex
