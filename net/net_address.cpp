/*
 * Turns a link name into a mode, host and port by text checks alone, with no name looked up.
 * parseNetAddress() takes the mode from the scheme, splits host from port, and then applies one of
 * two rule sets: a listener may leave out the host or use port 0, while a connecting link needs
 * both. hostPortText() goes the other way and puts back the brackets that parsing removed.
 */
#include "net/net_address.h"

#include <cctype>

namespace torvex {

namespace {

constexpr std::string_view kForms = "tcp://HOST:PORT, tcp-server://[ADDRESS]:PORT, "
                                   "udp://HOST:PORT, udp://:PORT or udp-server://[ADDRESS]:PORT";

// The limit of 253 characters is the longest a DNS name can be in text form. The cast to unsigned
// char matters because isalnum() is undefined for negative values, which bytes above 127 can be.
bool validHostName(std::string_view host) {
    // Letters, digits, "-", "." and "_" (some local names have one); no
    // spaces, slashes or anything a resolver would read another way.
    for (const char c : host) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '-' && c != '.' && c != '_')
            return false;
    }
    return !host.empty() && host.size() <= 253;
}

bool validIpv6(std::string_view host) {
    // The system checks it properly; here only that nothing else hides in it.
    if (host.size() < 2)
        return false;
    for (const char c : host) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isxdigit(u) && c != ':' && c != '.' && c != '%' && !std::isalnum(u))
            return false;
    }
    // The colon is required because later steps tell IPv6 from other hosts by it.
    return host.find(':') != std::string_view::npos;
}

bool isIpv4(std::string_view host) {
    int parts = 0;
    std::size_t at = 0;
    // The bound includes size() so that a trailing dot yields an empty part and is refused, as in
    // "1.2.3.4."; an empty host fails the same way. After the last part, `at` becomes size() + 1
    // and the loop ends.
    while (at <= host.size()) {
        std::size_t end = host.find('.', at);
        if (end == std::string_view::npos)
            end = host.size();
        const std::string_view part = host.substr(at, end - at);
        if (part.empty() || part.size() > 3)
            return false;
        int value = 0;
        for (const char c : part) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255)
            return false;
        ++parts;
        at = end + 1;
    }
    return parts == 4;
}

std::optional<std::uint16_t> parsePort(std::string_view text) {
    // Five digits make at most 99999, which cannot overflow `value`; the range check below then
    // refuses 65536 and up.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

// `error` is written only on failure, so a caller should read it only when nothing is returned.
std::optional<NetAddress> parseNetAddress(std::string_view name, std::string& error) {
    NetAddress address;
    std::string_view rest;
    bool listener = false;
    if (name.starts_with("tcp://")) {
        address.mode = NetMode::TcpClient;
        rest = name.substr(6);
    } else if (name.starts_with("tcp-server://")) {
        address.mode = NetMode::TcpServer;
        rest = name.substr(13);
        listener = true;
    } else if (name.starts_with("udp-server://")) {
        address.mode = NetMode::UdpListen;
        rest = name.substr(13);
        listener = true;
    } else if (name.starts_with("udp://")) {
        address.mode = NetMode::UdpPeer;
        rest = name.substr(6);
    } else {
        error = "not a network link name; the forms are " + std::string(kForms);
        return std::nullopt;
    }
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1); // "tcp://host:333/" as a browser would write it

    std::string_view host;
    std::string_view portText;
    // For "[::1]:5760" the closing bracket is at 4, so the host is the three characters from 1,
    // "::1", and the port text starts at 6. The bracket must be followed by a colon, and an empty
    // port text is left for parsePort() to refuse.
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ':') {
            error = "an IPv6 address is written in brackets, then \":PORT\", as in [::1]:5760";
            return std::nullopt;
        }
        host = rest.substr(1, close - 1);
        portText = rest.substr(close + 2);
        if (!validIpv6(host)) {
            error = "\"" + std::string(host) + "\" is not an IPv6 address";
            return std::nullopt;
        }
    } else {
        // Splitting at the last colon leaves any earlier one in the host, which is how an IPv6
        // address without brackets is noticed: "::1:5760" would otherwise be ambiguous.
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string_view::npos) {
            error = "the port is missing: " + std::string(kForms);
            return std::nullopt;
        }
        host = rest.substr(0, colon);
        portText = rest.substr(colon + 1);
        if (host.find(':') != std::string_view::npos) {
            error = "an IPv6 address is written in brackets, as in [::1]:5760";
            return std::nullopt;
        }
    }
    const auto port = parsePort(portText);
    if (!port) {
        error = "\"" + std::string(portText) + "\" is not a port number (0 … 65535)";
        return std::nullopt;
    }
    if (address.mode == NetMode::UdpPeer && host.empty()) {
        address.mode = NetMode::UdpListen;
        listener = true;
    }
    if (listener) {
        // A listener binds to an address of this computer, never to a name
        // that someone else's resolver could turn into another.
        const bool ipv6 = host.find(':') != std::string_view::npos;
        if (!host.empty() && !(ipv6 || isIpv4(host))) {
            error = "a listening link takes an address of this computer (as 127.0.0.1 or [::1]), "
                    "not the name \"" +
                    std::string(host) + "\"";
            return std::nullopt;
        }
    } else {
        if (host.empty()) {
            error = "the host is missing: " + std::string(kForms);
            return std::nullopt;
        }
        const bool ipv6 = host.find(':') != std::string_view::npos;
        if (!ipv6 && !validHostName(host)) {
            error = "\"" + std::string(host) + "\" is not a host name or an address";
            return std::nullopt;
        }
        // Port 0 asks the system to pick a port when binding, which has no meaning for a peer to
        // reach.
        if (*port == 0) {
            error = "port 0 cannot be connected to";
            return std::nullopt;
        }
    }
    address.host = std::string(host);
    address.port = *port;
    return address;
}

std::string hostPortText(std::string_view host, std::uint16_t port) {
    // Without brackets the port would run into the address: "::1" and 5760 give "[::1]:5760",
    // which parseNetAddress() can split again after a scheme.
    const bool ipv6 = host.find(':') != std::string_view::npos;
    std::string text = ipv6 ? "[" + std::string(host) + "]" : std::string(host);
    return text + ":" + std::to_string(port);
}

} // namespace torvex
