#pragma once
// The port as the session, the senders and the receive tick see it. The Qt
// adapter implements it on a real device; nothing here knows Qt.

#include <cstdint>
#include <span>
#include <string>

#include "link/byte_source.h"
#include "serial/open_failure.h"

namespace torvex {

enum class StopBits { One, OnePointFive, Two };
enum class Parity { None, Odd, Even, Mark, Space };
// Custom keeps the handshake of the previous open (None at the first open).
enum class FlowControl { Hardware, Software, None, Custom };

struct PortSettings {
    std::string name; // a list entry or a typed path, used as it stands
    std::int32_t baudRate = 500000;
    int dataBits = 8; // 5 … 8
    StopBits stopBits = StopBits::One;
    Parity parity = Parity::None;
    FlowControl flowControl = FlowControl::None;
};

enum class WriteResult {
    Queued,     // on its way, and the line is keeping up
    Backlogged, // on its way, behind bytes that have waited since the line last refused some
    Replaced,   // took the place of a waiting message that never left
    TakenAfterFailure, // on its way, but the line failed bytes taken before it
    Refused,    // nothing taken
};

class SerialPort : public ByteSource {
public:
    // Opens and configures the device; false when it cannot be opened or
    // refuses a setting (errorText() says why). The DTR line is held inactive.
    [[nodiscard]] virtual bool open(const PortSettings& settings) = 0;
    // Releases the device and forgets bytes that were not read; harmless when closed.
    virtual void close() = 0;
    // Queues all bytes for the line, or none: a write never waits. Refused
    // when the port is closed or the output queue has no room for them (the
    // line is stalled); errorText() then says why.
    [[nodiscard]] virtual WriteResult write(std::span<const std::uint8_t> bytes) = 0;
    // The same for a message of which only the newest counts (a control
    // frame): it takes the place of one that is still waiting.
    [[nodiscard]] virtual WriteResult writeLatest(std::span<const std::uint8_t> bytes) = 0;
    // Bytes the driver took since the last call: they are on their way to
    // the device and will not be thrown away. Queued bytes that a close or
    // a lost device drops never count.
    [[nodiscard]] virtual std::uint64_t takeBytesSent() = 0;
    // The port's text for its last failure, in UTF-8.
    [[nodiscard]] virtual std::string errorText() const = 0;
    // The device went away (adapter unplugged, peer of a pseudo-terminal gone).
    // Bytes received before that can still be read; the port stays open as far
    // as isOpen() is concerned until close().
    [[nodiscard]] virtual bool deviceLost() const = 0;
    // The kind of the last failed open; errorText() has the system's words.
    [[nodiscard]] virtual OpenFailure openFailure() const { return OpenFailure::Other; }

    // A link that comes up in the background (a connection being made, a
    // listener waiting for its peer) is open but pending: writes wait in its
    // queue, nothing is received yet. When it cannot come up it stays
    // pending and reports deviceLost(); openFailure() then says why.
    [[nodiscard]] virtual bool openPending() const { return false; }
    // What status panel 5 shows for the open link when its line settings
    // say nothing about it (a network link: where it is connected, to whom);
    // empty for a serial device, whose settings are the summary. It may
    // change while the link is open.
    [[nodiscard]] virtual std::string linkSummary() const { return {}; }
    // The received bytes waiting for the tick while the port's own buffer is
    // full and it has stopped taking more (the line is held back: the sender
    // is refused or throttled); 0 while it takes everything. A port keeps its
    // received bytes in a ReceiveBuffer, which says both.
    [[nodiscard]] virtual std::uint64_t receiveHeldBack() const { return 0; }
};

// Tries a port name with its own handle, never touching an open session.
class PortProber {
public:
    virtual ~PortProber() = default;
    [[nodiscard]] virtual bool canOpen(const std::string& name) = 0;
    // Why the last probe failed, and the system's text for it.
    [[nodiscard]] virtual OpenFailure failure() const { return OpenFailure::Other; }
    [[nodiscard]] virtual std::string errorText() const { return {}; }
};

} // namespace torvex
