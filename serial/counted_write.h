#pragma once

#include <cstdint>
#include <span>

#include "link/shared_state.h"
#include "serial/link_alerts.h"
#include "serial/serial_port.h"

namespace torvex {

// Writes bytes to the port in one write and, once they have left, counts them
// in tx; a failed write counts nothing and is reported once per run of
// failures. Nothing to write is no write. Shared by the send slots and the
// control frames.
bool sendCounted(SerialPort& port, std::span<const std::uint8_t> bytes, LinkCounters& counters,
                 LinkAlerts& alerts);

} // namespace torvex
