#include "net/tcp_client_link.h"

namespace torvex {

bool TcpClientLink::start(const NetAddress& address) {
    auto* socket = new QTcpSocket;
    attach(socket);
    QObject::connect(socket, &QTcpSocket::connected, socket, [this] {
        notePeer();
        linkUp();
    });
    startConnectLimit();
    // Qt looks the name up on a thread of its own; nothing here waits.
    socket->connectToHost(QString::fromStdString(address.host), address.port);
    return true;
}

void TcpClientLink::stop() {
    detach();
}

void TcpClientLink::connectLimitPassed() {
    detach();
    NetLink::connectLimitPassed();
}

std::string TcpClientLink::stateText() const {
    if (!up())
        return "正在连接…";
    // The address a name led to; an address typed as such is not said twice.
    if (name().ends_with("//" + peerText()) || name().ends_with("//" + peerText() + "/"))
        return "已连接";
    return "已连接 " + peerText();
}

} // namespace torvex
