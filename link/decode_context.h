#pragma once

#include "link/rx_sink.h"
#include "link/rx_switches.h"
#include "link/shared_state.h"

namespace torvex {

// What a frame handler may touch while it decodes one frame.
struct DecodeContext {
    LinkState& state;
    const RxSwitches& switches;
    RxSink& sink;
};

} // namespace torvex
