#pragma once

#include <string>

#include "tools/sim/control_decoder.h"
#include "tools/sim/output_queue.h"

namespace torvex::sim {

// One line of JSON: frames of each kind sent, noise, what was received and
// the last channel values of a control frame (null before the first).
[[nodiscard]] std::string statsJson(double elapsedS, const OutputQueue& out,
                                    const ControlDecoder& in);

} // namespace torvex::sim
