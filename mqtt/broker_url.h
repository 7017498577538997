#pragma once
// Broker addresses as the operator types them: mqtt://HOST[:PORT] for a plain
// connection, mqtts://HOST[:PORT] for TLS, and, for watching a station,
// mqtt://HOST[:PORT]/torvex/STATION. Standard C++.

#include <optional>
#include <string>
#include <string_view>

namespace torvex {

inline constexpr int kMqttPort = 1883;
inline constexpr int kMqttTlsPort = 8883;
inline constexpr std::string_view kTopicRoot = "torvex";

struct BrokerUrl {
    bool tls = false;
    std::string host;
    int port = kMqttPort;
    std::string station; // empty unless the address names one

    // mqtt://host:port (or mqtts://), without a station.
    [[nodiscard]] std::string brokerText() const;
};

// A station name is a topic level of its own: 1 … 64 characters, printable,
// without '/', '+', '#' or blanks, and never "." or "..". It is text on the
// broker and never becomes a path or a command.
[[nodiscard]] bool validStationName(std::string_view name);

// The address of a broker, optionally with /torvex/STATION behind it. When
// `error` is given, a failed parse says why in it (a plain English reason the
// window translates by its own table).
[[nodiscard]] std::optional<BrokerUrl> parseBrokerUrl(std::string_view text,
                                                      std::string* error = nullptr);

// Whether a port name is an MQTT address (the scheme alone decides).
[[nodiscard]] bool isMqttName(std::string_view text);

// torvex/<station>/<leaf>
[[nodiscard]] std::string stationTopic(std::string_view station, std::string_view leaf);

} // namespace torvex
