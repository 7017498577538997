#pragma once

#include <QString>

#include "link/channel_names.h"

namespace torvex {

// The name channel `number` (1 … 20) goes by wherever the wave page shows
// one: the legend, the read-out, the cursors' and statistics' tables, the
// curve lists of the spectrum, the step response and the time base. Every
// one of them asks here, so a channel named another way is named so
// everywhere at once.
[[nodiscard]] QString channelName(int number);

// Where channelName() finds the channels' own names (the window's, from text
// lines and the operator); "Series<N>" where a name is empty or none are given.
// The window gives its names while it lives and takes them back when it ends
// (a window built anew before the old one ends keeps its own).
void useChannelNames(const ChannelNames* names);
void releaseChannelNames(const ChannelNames* names);

} // namespace torvex
