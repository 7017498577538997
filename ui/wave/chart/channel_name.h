#pragma once

#include <QString>

namespace torvex {

// The name channel `number` (1 … 20) goes by wherever the wave page shows
// one: the legend, the read-out, the cursors' and statistics' tables, the
// curve lists of the spectrum, the step response and the time base. Every
// one of them asks here, so a channel named another way is named so
// everywhere at once.
[[nodiscard]] QString channelName(int number);

} // namespace torvex
