/*
 * Writes to the port, keeps the TX counter and turns each write result into an alert or the end of
 * a failure run. Both send functions pass their result to report(), which returns false only for a
 * refused write.
 */
#include "serial/counted_write.h"

namespace torvex {

namespace {

bool report(SerialPort& port, WriteResult result, LinkCounters& counters, LinkAlerts& alerts) {
    countSent(port, counters);
    switch (result) {
    case WriteResult::Queued:
        alerts.writeSucceeded();
        return true;
    case WriteResult::Backlogged:
        return true; // no news: the run of failures goes on until the line catches up
    case WriteResult::Replaced:
    // The new bytes were taken, hence true, yet the alert is still raised for the trouble before
    // them.
    case WriteResult::TakenAfterFailure:
        alerts.writeFailed(port.errorText());
        return true;
    case WriteResult::Refused:
        break;
    }
    alerts.writeFailed(port.errorText());
    return false;
}

} // namespace

void countSent(SerialPort& port, LinkCounters& counters) {
    const std::uint64_t sent = port.takeBytesSent();
    // Added as unsigned so that the counter wraps without signed overflow: 2147483647 plus 1
    // becomes -2147483648.
    counters.tx = static_cast<std::int32_t>(static_cast<std::uint32_t>(counters.tx) +
                                            static_cast<std::uint32_t>(sent));
}

bool sendCounted(SerialPort& port, std::span<const std::uint8_t> bytes, LinkCounters& counters,
                 LinkAlerts& alerts) {
    if (bytes.empty())
        return true;
    return report(port, port.write(bytes), counters, alerts);
}

bool sendLatestCounted(SerialPort& port, std::span<const std::uint8_t> bytes,
                       LinkCounters& counters, LinkAlerts& alerts) {
    return report(port, port.writeLatest(bytes), counters, alerts);
}

} // namespace torvex
