#include "serial/link_factory.h"

#include "net/tcp_client_link.h"
#include "net/tcp_server_link.h"
#include "net/udp_link.h"
#include "serial/qt_serial_port.h"
#ifdef TORVEX_HAS_MQTT
#include "mqtt/watch_link.h"
#endif

namespace torvex {

namespace {

struct LinkKind {
    std::string_view scheme; // before "://"; empty: a serial device or path
    std::unique_ptr<SerialPort> (*make)();
};

template <typename Link> std::unique_ptr<SerialPort> make() {
    return std::make_unique<Link>();
}

// Every kind of link, one row each.
constexpr LinkKind kLinkKinds[] = {
    {"", make<QtSerialPort>},
    {"tcp", make<TcpClientLink>},
    {"tcp-server", make<TcpServerLink>},
    {"udp", make<UdpLink>}, // udp://HOST:PORT and udp://:PORT
    {"udp-server", make<UdpLink>},
#ifdef TORVEX_HAS_MQTT
    // mqtt://HOST[:PORT]/torvex/STATION: watching a station through a broker
    {"mqtt", make<WatchLink>},
    {"mqtts", make<WatchLink>},
#endif
};

} // namespace

std::unique_ptr<SerialPort> makeLink(const std::string& scheme) {
    for (const LinkKind& kind : kLinkKinds)
        if (kind.scheme == scheme)
            return kind.make();
    return nullptr;
}

std::unique_ptr<LinkPort> makeLinkPort() {
    return std::make_unique<LinkPort>(makeLink);
}

std::vector<std::string_view> linkSchemes() {
    std::vector<std::string_view> schemes;
    for (const LinkKind& kind : kLinkKinds)
        if (!kind.scheme.empty())
            schemes.push_back(kind.scheme);
    return schemes;
}

} // namespace torvex
