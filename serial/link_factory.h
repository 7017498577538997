#pragma once
// The one place that knows every kind of link: a port name's scheme picks
// the kind (see serial/link_name.h), and the table in link_factory.cpp makes
// it. A new kind is one row there.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "serial/link_port.h"

namespace torvex {

// The link for a scheme ("" for a serial device), nullptr for one no row has.
[[nodiscard]] std::unique_ptr<SerialPort> makeLink(const std::string& scheme);

// The port the window opens: every kind, picked by the name at each open.
[[nodiscard]] std::unique_ptr<LinkPort> makeLinkPort();

// The schemes the table knows, as typed ("tcp", "tcp-server", "udp" …).
[[nodiscard]] std::vector<std::string_view> linkSchemes();

} // namespace torvex
