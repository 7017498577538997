#pragma once
// The network link names a port name can hold, read without touching the
// network:
//   tcp://HOST:PORT              connect to a TCP server
//   tcp-server://[ADDRESS]:PORT  listen, one peer at a time (no address: all interfaces)
//   udp://HOST:PORT              datagrams to and only from that peer
//   udp://:PORT                  listen, answer the peer that sent last
//   udp-server://[ADDRESS]:PORT  the same, bound to one address of this computer
// HOST is a host name, an IPv4 address or an IPv6 address in brackets
// ("[::1]"); ADDRESS an IPv4 or bracketed IPv6 address.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvex {

enum class NetMode { TcpClient, TcpServer, UdpPeer, UdpListen };

struct NetAddress {
    NetMode mode = NetMode::TcpClient;
    std::string host; // without brackets; empty for a listener on all interfaces
    std::uint16_t port = 0; // 0 only for a listener: the system picks one
};

// The address, or nothing with `error` saying what is wrong (in English, as
// the system's own texts are).
[[nodiscard]] std::optional<NetAddress> parseNetAddress(std::string_view name, std::string& error);

// "HOST:PORT", an IPv6 address in brackets.
[[nodiscard]] std::string hostPortText(std::string_view host, std::uint16_t port);

} // namespace torvex
