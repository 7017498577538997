#pragma once

#include "link/shared_state.h"

namespace torvex {

class FlightPage;
class StatusPanels;
class TextPane;
class WaveView;

// What one refresh writes to.
struct RefreshTargets {
    TextPane* rx1;
    TextPane* rx2;
    TextPane* datashow;
    WaveView* wave;
    StatusPanels* status;
    FlightPage* flight;
};

// The display refresh of a 40 ms tick: moves the pending texts into their
// panes (one insertion each), lets the wave follow the newest column while a
// wave switch is on, rewrites the counters, and rewrites the instruments only
// when a flight-status or RC frame arrived since the last refresh.
void runDisplayRefresh(LinkState& state, const RefreshTargets& targets, bool waveSwitchOn);

} // namespace torvex
