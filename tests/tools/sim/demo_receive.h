#pragma once
// The receive side set up for the simulator's demo frame: its definition
// enabled with the demo item types, items 1 … 5 mapped onto channels 1 … 5,
// advanced receive, the wave and the fixed-frame traces on.

#include "link/rx_switches.h"
#include "link/shared_state.h"
#include "tools/sim/demo_layout.h"

namespace torvex::testing {

inline void receiveDemoFrame(LinkState& state, RxSwitches& switches) {
    FrameDef& def = state.frames[sim::kDemoFrameIndex];
    def.Enabled = true;
    def.ItemType.fill(-1);
    for (std::size_t i = 0; i < sim::kDemoItemTypes.size(); ++i) {
        def.ItemType[i] = sim::kDemoItemTypes[i];
        state.channels[static_cast<int>(i)].SourceFrame = sim::kDemoFrameIndex;
        state.channels[static_cast<int>(i)].SourceItem = static_cast<int>(i);
    }
    switches.advancedReceive = true;
    switches.waveShow = true;
    switches.fixedFrameTraces = true;
}

} // namespace torvex::testing
