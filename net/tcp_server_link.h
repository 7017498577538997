#pragma once
// tcp-server://[ADDRESS]:PORT: listens on the typed address (none: every
// interface) and takes one peer. While it is connected every further peer is
// turned away at once and counted; when it goes, the link is lost as a
// connection that closed.

#include <QTcpServer>
#include <memory>

#include "net/tcp_link.h"

namespace torvex {

class TcpServerLink final : public TcpLink {
public:
    ~TcpServerLink() override { close(); }

    // The port it listens on (the system's choice for port 0), 0 when closed.
    [[nodiscard]] std::uint16_t listeningPort() const;
    // Peers turned away since the link opened.
    [[nodiscard]] int refusedPeers() const { return m_refused; }

protected:
    [[nodiscard]] bool start(const NetAddress& address) override;
    void stop() override;
    [[nodiscard]] std::string stateText() const override;

private:
    void takeConnections();

    std::unique_ptr<QTcpServer> m_server;
    bool m_allInterfaces = false;
    bool m_portChosen = false; // the name asked for port 0
    int m_refused = 0;
};

} // namespace torvex
