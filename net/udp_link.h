#pragma once
// udp://HOST:PORT: datagrams to that peer, and only its datagrams taken;
// udp://:PORT listens on the port (on every interface; udp-server://ADDRESS:PORT
// on one address) and answers the peer that sent last. Every write goes out as one datagram.
// Datagrams from anyone else are counted, never read into the link.

#include <QHostAddress>
#include <QUdpSocket>
#include <memory>

#include "net/net_link.h"

namespace torvex {

class UdpLink final : public NetLink {
public:
    // The largest payload of one IPv4 datagram.
    static constexpr std::size_t kLargestDatagram = 65507;
    // The system's receive buffer asked for.
    static constexpr int kSystemBufferBytes = 4 * 1024 * 1024;

    ~UdpLink() override { close(); }

    // The local port (the system's choice for a peer link), 0 when closed.
    [[nodiscard]] std::uint16_t localPort() const;
    // Datagrams from others than the peer, since the link opened.
    [[nodiscard]] std::int64_t strangerDatagrams() const { return m_strangers; }

protected:
    [[nodiscard]] bool start(const NetAddress& address) override;
    void stop() override;
    void pull() override;
    void roomMade() override { pull(); }
    [[nodiscard]] bool send(std::span<const std::uint8_t> message) override;
    [[nodiscard]] std::size_t largestMessage() const override { return kLargestDatagram; }
    [[nodiscard]] std::string stateText() const override;

private:
    [[nodiscard]] bool bindTo(const QHostAddress& address, std::uint16_t port);
    void peerFound(const QHostAddress& peer);
    [[nodiscard]] std::string peerText() const;

    std::unique_ptr<QUdpSocket> m_socket;
    bool m_listening = false;
    bool m_allInterfaces = false;
    QHostAddress m_peer;
    std::uint16_t m_peerPort = 0;
    int m_lookup = -1; // the name lookup under way
    std::int64_t m_strangers = 0;
};

} // namespace torvex
