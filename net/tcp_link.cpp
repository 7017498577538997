#include "net/tcp_link.h"

#include "net/socket_failure.h"

namespace torvex {

void TcpLink::attach(QTcpSocket* socket) {
    m_socket = socket;
    m_lostText.clear();
    m_peerText.clear();
    if (socket->state() == QAbstractSocket::ConnectedState)
        notePeer();
    socket->setReadBufferSize(kSocketReadBuffer);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSendBufferBytes);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] { pull(); });
    // Queued: never inside the socket's own write.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this] { schedulePump(); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                     [this](QAbstractSocket::SocketError error) { onError(error); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { onDisconnected(); });
}

void TcpLink::detach() {
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    QObject::disconnect(socket, nullptr, socket, nullptr);
    socket->abort();
    socket->deleteLater();
}

void TcpLink::notePeer() {
    if (!m_socket)
        return;
    QHostAddress address = m_socket->peerAddress();
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        address = QHostAddress(v4); // ::ffff:127.0.0.1 as 127.0.0.1
    m_peerText = hostPortText(address.toString().toStdString(), m_socket->peerPort());
}

void TcpLink::pull() {
    if (!m_socket)
        return;
    // A connection that ended keeps what it received in the socket until the
    // link has room for it.
    for (;;) {
        const qint64 available = m_socket->bytesAvailable();
        if (available <= 0)
            break;
        const qint64 room = std::min<qint64>(available, receivedRoom());
        if (room <= 0)
            break; // the tick has not taken what is here; TCP holds the peer back
        const QByteArray bytes = m_socket->read(room);
        if (bytes.isEmpty())
            break;
        appendReceived(bytes.constData(), bytes.size());
    }
}

bool TcpLink::moreToPull() const {
    return m_socket && m_socket->bytesAvailable() > 0;
}

bool TcpLink::send(std::span<const std::uint8_t> message) {
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    const qint64 size = static_cast<qint64>(message.size());
    return m_socket->write(reinterpret_cast<const char*>(message.data()), size) == size;
}

std::uint64_t TcpLink::heldBySocket() const {
    return m_socket ? static_cast<std::uint64_t>(std::max<qint64>(m_socket->bytesToWrite(), 0)) : 0;
}

bool TcpLink::socketIdle() const {
    return !m_socket || m_socket->bytesToWrite() == 0;
}

void TcpLink::flushSocket() {
    if (m_socket)
        m_socket->flush(); // writes what the system takes now, never waits
}

void TcpLink::failedComingUp(QAbstractSocket::SocketError error) {
    failOpen(classifySocketFailure(error),
             name() + ": " + (m_socket ? m_socket->errorString().toStdString() : std::string()));
}

void TcpLink::onError(QAbstractSocket::SocketError error) {
    if (!m_socket)
        return;
    if (!up()) {
        failedComingUp(error);
        return;
    }
    // A peer that closes is said by the disconnect that follows; a reset or
    // a network failure in its own words.
    if (error != QAbstractSocket::RemoteHostClosedError)
        m_lostText = "The connection to " + peerText() + " failed: " +
                     m_socket->errorString().toStdString();
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        onDisconnected();
}

void TcpLink::onDisconnected() {
    if (!m_socket || !up())
        return;
    pull();
    loseLink(m_lostText.empty() ? std::string(kPeerClosedText) + " (" + peerText() + ")"
                                : m_lostText);
}

} // namespace torvex
