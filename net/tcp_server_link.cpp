/*
 * Accepts one TCP peer on a listening QTcpServer and leaves the traffic to the TcpLink base.
 * start() only gets the listener going; the link comes up later, when newConnection runs
 * takeConnections(), which attaches the socket and calls linkUp(). The base's socket() doubles as
 * the mark that the place is taken. stop() lets go of the peer first, then of the listener.
 */
#include "net/tcp_server_link.h"

#include "net/socket_failure.h"

namespace torvex {

bool TcpServerLink::start(const NetAddress& address) {
    m_refused = 0;
    m_allInterfaces = address.host.empty();
    m_portChosen = address.port == 0;
    m_server = std::make_unique<QTcpServer>();
    QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(),
                     [this] { takeConnections(); });
    // Parsed as an address literal, with no name lookup: other text gives a null address and ends
    // as BadName.
    const QHostAddress bindAddress =
        m_allInterfaces ? QHostAddress(QHostAddress::Any) : QHostAddress(QString::fromStdString(address.host));
    if (bindAddress.isNull()) {
        failOpen(OpenFailure::BadName, name() + ": \"" + address.host + "\" is not an address");
        return false;
    }
    if (!m_server->listen(bindAddress, address.port)) {
        failOpen(classifySocketFailure(m_server->serverError()),
                 name() + ": " + m_server->errorString().toStdString());
        return false;
    }
    return true;
}

void TcpServerLink::stop() {
    detach();
    if (m_server) {
        QObject::disconnect(m_server.get(), nullptr, m_server.get(), nullptr);
        m_server->close();
        m_server.release()->deleteLater(); // may be inside its own signal
    }
}

std::uint16_t TcpServerLink::listeningPort() const {
    return m_server && m_server->isListening() ? m_server->serverPort() : 0;
}

// Drains the whole queue on one signal. m_server is tested on each pass because stop() empties it.
void TcpServerLink::takeConnections() {
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* peer = m_server->nextPendingConnection();
        if (!peer)
            break;
        if (socket() || deviceLost()) {
            // One peer at a time: the next one is told at once, nothing of
            // it is read.
            ++m_refused;
            peer->abort();
            peer->deleteLater();
            continue;
        }
        // Before linkUp(): attach() notes the address of a connected socket, so peerText() is
        // already filled when the link comes up.
        attach(peer);
        linkUp();
    }
}

std::string TcpServerLink::stateText() const {
    std::string text;
    if (up())
        text = "对端 " + peerText();
    else
        text = m_allInterfaces ? "等待对端（所有网络接口）" : "等待对端";
    if (m_portChosen)
        text += "，端口 " + std::to_string(listeningPort());
    if (m_refused > 0)
        text += "，已拒绝 " + std::to_string(m_refused) + " 个连接";
    return text;
}

} // namespace torvex
