#pragma once

#include <string>

#include "tools/sim/control_decoder.h"
#include "tools/sim/output_queue.h"

namespace torvex::sim {

// What went out up to one moment.
struct SendState {
    double elapsedS = 0;
    bool held = false; // nothing more is written until the hold ends
    int holds = 0;     // hold requests answered so far
    const OutputQueue& out;
    const KindCounts& skipped;
    bool stepping = false; // the step frames are counted too
    bool looping = false;  // and the flight loop's
};

// One line of JSON: frames of each kind sent and skipped, the bytes written,
// what was received and the last channel values of a control frame (null
// before the first).
[[nodiscard]] std::string statsJson(const SendState& send, const ControlDecoder& in);

} // namespace torvex::sim
