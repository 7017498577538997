#include "net/udp_link.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QVariant>

#include "net/socket_failure.h"

namespace torvex {

namespace {

// ::ffff:127.0.0.1 as 127.0.0.1, so a peer compares and shows as it was typed.
QHostAddress plain(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

} // namespace

bool UdpLink::start(const NetAddress& address) {
    m_strangers = 0;
    m_peer.clear();
    m_peerPort = 0;
    m_listening = address.mode == NetMode::UdpListen;
    m_allInterfaces = address.host.empty();
    m_socket = std::make_unique<QUdpSocket>();
    QObject::connect(m_socket.get(), &QUdpSocket::readyRead, m_socket.get(), [this] { pull(); });
    QObject::connect(m_socket.get(), &QUdpSocket::bytesWritten, m_socket.get(),
                     [this] { schedulePump(); });
    if (m_listening) {
        const QHostAddress local = m_allInterfaces
                                       ? QHostAddress(QHostAddress::Any)
                                       : QHostAddress(QString::fromStdString(address.host));
        return bindTo(local, address.port); // pending until someone sends
    }
    m_peerPort = address.port;
    const QHostAddress literal(QString::fromStdString(address.host));
    if (!literal.isNull()) {
        if (!bindTo(literal.protocol() == QAbstractSocket::IPv6Protocol
                        ? QHostAddress(QHostAddress::AnyIPv6)
                        : QHostAddress(QHostAddress::AnyIPv4),
                    0))
            return false;
        peerFound(literal);
        return true;
    }
    startConnectLimit();
    m_lookup = QHostInfo::lookupHost(
        QString::fromStdString(address.host), m_socket.get(), [this](const QHostInfo& info) {
            m_lookup = -1;
            if (!isOpen() || up() || deviceLost())
                return;
            if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
                failOpen(OpenFailure::NameNotFound,
                         name() + ": " + info.errorString().toStdString());
                return;
            }
            // The first address the system gives, IPv4 before IPv6 when both.
            QHostAddress peer = info.addresses().front();
            for (const QHostAddress& candidate : info.addresses())
                if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
                    peer = candidate;
                    break;
                }
            if (!bindTo(peer.protocol() == QAbstractSocket::IPv6Protocol
                            ? QHostAddress(QHostAddress::AnyIPv6)
                            : QHostAddress(QHostAddress::AnyIPv4),
                        0))
                return;
            peerFound(peer);
        });
    return true;
}

bool UdpLink::bindTo(const QHostAddress& address, std::uint16_t port) {
    if (address.isNull()) {
        failOpen(OpenFailure::BadName, name() + ": not an address of this computer");
        return false;
    }
    // Never shared: a second program on the port is "in use", not a thief of
    // half the datagrams.
    if (!m_socket->bind(address, port, QAbstractSocket::DontShareAddress)) {
        failOpen(classifySocketFailure(m_socket->error()),
                 name() + ": " + m_socket->errorString().toStdString());
        return false;
    }
    // Datagrams that come while the window is busy wait in the system, which
    // drops what does not fit: ask for room for a second at a fast bridge's
    // rate (the system may grant less).
    m_socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                              QVariant(kSystemBufferBytes));
    return true;
}

void UdpLink::peerFound(const QHostAddress& peer) {
    m_peer = plain(peer);
    linkUp();
    // An empty datagram tells a peer that answers whoever sent last (a
    // bridge, torvex-sim --udp-listen) where the station is; no byte of it
    // reaches a serial line.
    m_socket->writeDatagram(QByteArray(), m_peer, m_peerPort);
}

void UdpLink::stop() {
    if (m_lookup >= 0) {
        QHostInfo::abortHostLookup(m_lookup);
        m_lookup = -1;
    }
    if (m_socket) {
        QObject::disconnect(m_socket.get(), nullptr, m_socket.get(), nullptr);
        m_socket->close();
        m_socket.release()->deleteLater(); // may be inside its own signal
    }
}

void UdpLink::pull() {
    if (!m_socket || m_socket->state() != QAbstractSocket::BoundState)
        return; // still looking the peer's name up
    while (m_socket->hasPendingDatagrams()) {
        // A datagram is taken whole; past the limit the rest wait in the system.
        if (receivedRoom() < static_cast<qsizetype>(m_socket->pendingDatagramSize()))
            break;
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        const QHostAddress sender = plain(datagram.senderAddress());
        const auto senderPort = static_cast<std::uint16_t>(datagram.senderPort());
        if (m_listening) {
            if (sender != m_peer || senderPort != m_peerPort) {
                m_peer = sender;
                m_peerPort = senderPort;
            }
            if (!up())
                linkUp();
        } else if (!up() || sender != m_peer || senderPort != m_peerPort) {
            ++m_strangers; // never read, never answered
            continue;
        }
        const QByteArray payload = datagram.data();
        appendReceived(payload.constData(), payload.size());
    }
}

bool UdpLink::send(std::span<const std::uint8_t> message) {
    if (!m_socket || m_peerPort == 0)
        return false;
    const auto size = static_cast<qint64>(message.size());
    return m_socket->writeDatagram(reinterpret_cast<const char*>(message.data()), size, m_peer,
                                   m_peerPort) == size;
}

std::uint16_t UdpLink::localPort() const {
    return m_socket ? m_socket->localPort() : 0;
}

std::string UdpLink::peerText() const {
    return hostPortText(m_peer.toString().toStdString(), m_peerPort);
}

std::string UdpLink::stateText() const {
    std::string text;
    if (m_listening) {
        text = up() ? "对端 " + peerText()
                    : std::string(m_allInterfaces ? "等待数据（所有网络接口）" : "等待数据");
        text += "，端口 " + std::to_string(localPort());
    } else {
        text = up() ? "对端 " + peerText() : std::string("正在查找主机…");
    }
    if (m_strangers > 0)
        text += "，已忽略 " + std::to_string(m_strangers) + " 个其他来源的数据报";
    return text;
}

} // namespace torvex
