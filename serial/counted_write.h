#pragma once

#include <cstdint>
#include <span>

#include "link/shared_state.h"
#include "serial/link_alerts.h"
#include "serial/serial_port.h"

namespace torvex {

// Adds to tx what the driver took since the last count: TX is what is on its
// way to the device, never what merely waits or was dropped.
void countSent(SerialPort& port, LinkCounters& counters);

// Queues bytes for the line in one write; a refused write is reported once
// per run of failures, and the first write taken once the line has caught
// up re-arms the report. Nothing to write is no write. Used by the send slots.
bool sendCounted(SerialPort& port, std::span<const std::uint8_t> bytes, LinkCounters& counters,
                 LinkAlerts& alerts);

// The same for a control frame: it takes the place of one still waiting. A
// frame that had to be replaced never left, so that counts as a failure too.
bool sendLatestCounted(SerialPort& port, std::span<const std::uint8_t> bytes,
                       LinkCounters& counters, LinkAlerts& alerts);

} // namespace torvex
