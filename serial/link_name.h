#pragma once
// Which kind of link a port name picks. A name that starts with a scheme
// ("tcp://…", "udp://…") names a link that the factory makes for that
// scheme; any other name is a serial device or a path, opened as it stands.

#include <string_view>

namespace torvex {

// The scheme of a link name, lower case as typed ("tcp" for
// "tcp://192.168.4.1:333"); empty for a serial device.
[[nodiscard]] std::string_view linkScheme(std::string_view portName);

// Baud rate, data bits, stop bits, parity and flow control mean something
// only on a serial line.
[[nodiscard]] inline bool lineSettingsApply(std::string_view portName) {
    return linkScheme(portName).empty();
}

} // namespace torvex
