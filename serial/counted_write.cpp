#include "serial/counted_write.h"

namespace torvex {

bool sendCounted(SerialPort& port, std::span<const std::uint8_t> bytes, LinkCounters& counters,
                 LinkAlerts& alerts) {
    if (bytes.empty())
        return true;
    if (!port.write(bytes)) {
        alerts.writeFailed(port.errorText());
        return false;
    }
    counters.tx = static_cast<std::int32_t>(static_cast<std::uint32_t>(counters.tx) +
                                            static_cast<std::uint32_t>(bytes.size()));
    alerts.writeSucceeded();
    return true;
}

} // namespace torvex
