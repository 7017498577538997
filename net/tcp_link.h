#pragma once
// A link over one TCP connection: what the client and the server share once
// a socket is there. The socket holds one message at a time; the queue holds
// the rest, so a peer that stops reading fills the queue and the next write
// is refused at once.

#include <QPointer>
#include <QTcpSocket>

#include "net/net_link.h"

namespace torvex {

class TcpLink : public NetLink {
public:
    // The system's send buffer for the connection: a peer that stops
    // reading holds this much at most, not megabytes of old commands.
    static constexpr int kSendBufferBytes = 64 * 1024;
    // What Qt reads ahead of the link; past it TCP makes the peer wait.
    static constexpr qint64 kSocketReadBuffer = 256 * 1024;

protected:
    // The connection's socket from now on (the link does not own it).
    void attach(QTcpSocket* socket);
    // Lets go of the socket: aborted, and deleted once Qt is done with it.
    void detach();
    [[nodiscard]] QTcpSocket* socket() const { return m_socket; }
    // "HOST:PORT" of the far end, kept from when it connected.
    [[nodiscard]] const std::string& peerText() const { return m_peerText; }
    // Takes the far end's address from the connected socket.
    void notePeer();
    // The socket failed while the link was still coming up.
    virtual void failedComingUp(QAbstractSocket::SocketError error);

    void pull() override;
    [[nodiscard]] bool send(std::span<const std::uint8_t> message) override;
    [[nodiscard]] std::uint64_t heldBySocket() const override;
    [[nodiscard]] bool socketIdle() const override;
    void flushSocket() override;
    void roomMade() override { pull(); }
    [[nodiscard]] bool moreToPull() const override;

private:
    void onError(QAbstractSocket::SocketError error);
    void onDisconnected();

    QPointer<QTcpSocket> m_socket;
    std::string m_lostText;
    std::string m_peerText;
};

} // namespace torvex
