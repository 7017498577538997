#pragma once
// The settings of a demo against torvex-sim: the port is the simulator's
// link, the simulator's custom frame layout is set up as frame 1, its items
// feed channels 1 … 5, and the receive displays and the wave are on.

#include <string>

#include "config/settings.h"

namespace torvex {

[[nodiscard]] Settings demoSettings(const std::string& port);

} // namespace torvex
