/*
 * Turns the address an operator types into a BrokerUrl, and builds texts from its parts.
 * parseBrokerUrl cuts the input from the left: scheme, then host and port up to the next slash,
 * then an optional station path. Each part is checked before the result is returned, so a caller
 * gets a complete address or nullopt with a reason.
 */
#include "mqtt/broker_url.h"

#include <charconv>

namespace torvex {

namespace {

// substr clips to the text's length, so a text shorter than the prefix compares unequal instead of
// reading past its end.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::optional<BrokerUrl> fail(std::string* error, const char* reason) {
    if (error)
        *error = reason;
    return std::nullopt;
}

// The colon is allowed for IPv6 hosts, whose brackets are already removed here.
bool validHost(std::string_view host) {
    if (host.empty() || host.size() > 253)
        return false;
    for (const char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == ':' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

std::string BrokerUrl::brokerText() const {
    const bool v6 = host.find(':') != std::string::npos;
    return std::string(tls ? "mqtts://" : "mqtt://") + (v6 ? "[" + host + "]" : host) + ":" +
           std::to_string(port);
}

bool validStationName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and fall under the blank
        // test; as unsigned they pass, so UTF-8 names are accepted. The limit of 64 counts bytes.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '/' || c == '+' || c == '#' || c == '\\')
            return false;
    }
    return true;
}

bool isMqttName(std::string_view text) {
    return startsWith(text, "mqtt://") || startsWith(text, "mqtts://");
}

std::string stationTopic(std::string_view station, std::string_view leaf) {
    std::string topic(kTopicRoot);
    topic += '/';
    topic += station;
    topic += '/';
    topic += leaf;
    return topic;
}

std::optional<BrokerUrl> parseBrokerUrl(std::string_view text, std::string* error) {
    BrokerUrl url;
    if (startsWith(text, "mqtts://")) {
        url.tls = true;
        url.port = kMqttTlsPort;
        text.remove_prefix(8);
    } else if (startsWith(text, "mqtt://")) {
        // The defaults of BrokerUrl already mean no TLS and port 1883.
        text.remove_prefix(7);
    } else {
        return fail(error, "the address must start with mqtt:// or mqtts://");
    }
    const std::size_t slash = text.find('/');
    std::string_view authority = text.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view{} : text.substr(slash);

    std::string_view portText;
    if (startsWith(authority, "[")) { // [::1]:1883
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return fail(error, "the host has no closing ]");
        // For "[::1]:1883" the closing bracket is at index 4, so three characters, "::1", are
        // taken.
        url.host = std::string(authority.substr(1, close - 1));
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':')
                return fail(error, "unexpected text after the host");
            portText = rest.substr(1);
        }
    } else {
        // Splitting at the last colon turns an unbracketed "::1:1883" into host "::1", which the
        // colon test below refuses.
        const std::size_t colon = authority.rfind(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos)
            portText = authority.substr(colon + 1);
        if (url.host.find(':') != std::string::npos)
            return fail(error, "an IPv6 address goes in brackets: [::1]");
    }
    if (!validHost(url.host))
        return fail(error, "the host name is empty or has characters a host name cannot have");
    // "host:" has an empty port text but still enters here and fails; "host" alone keeps the
    // scheme's default port.
    if (!portText.empty() || authority.ends_with(":")) {
        int port = 0;
        const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // The end check refuses trailing characters, as in "18x", where from_chars alone would
        // succeed with 18.
        if (ec != std::errc{} || end != portText.data() + portText.size() || port < 1 || port > 65535)
            return fail(error, "the port must be a number from 1 to 65535");
        url.port = port;
    }
    if (path.empty() || path == "/")
        return url;
    const std::string prefix = "/" + std::string(kTopicRoot) + "/";
    if (!startsWith(path, prefix))
        return fail(error, "a station is given as /torvex/STATION");
    // Whatever follows the prefix must be one name: a further slash fails validStationName, and so
    // does nothing at all.
    std::string_view station = path.substr(prefix.size());
    if (!validStationName(station))
        return fail(error, "the station name must be 1 to 64 printable characters without / + # or blanks");
    url.station = std::string(station);
    return url;
}

} // namespace torvex
