// The simulator's network links: plain POSIX sockets, never blocking.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/sim/sim_port.h"

namespace torvex::sim {

namespace {

// The wait counts from the start of an attempt in tryConnect() and from the loss of the peer in
// peerGone(). Nothing runs on a timer, so a new attempt starts at the first service() call after
// it.
constexpr auto kConnectAgain = std::chrono::milliseconds(200);

// "HOST:PORT" or "[V6]:PORT" into its two parts; a lone "PORT" when allowed.
bool splitHostPort(const std::string& where, bool portAlone, std::string& host,
                   std::string& port) {
    // The brackets keep the colons of an IPv6 address apart from the one before the port:
    // "[::1]:5760" has "]:" at index 4, which gives the host "::1" and the port "5760".
    if (where.starts_with('[')) {
        const std::size_t close = where.find("]:");
        if (close == std::string::npos)
            return false;
        host = where.substr(1, close - 1);
        port = where.substr(close + 2);
    } else if (const std::size_t colon = where.rfind(':'); colon != std::string::npos) {
        // The last colon separates the port. ":5760" leaves an empty host and is refused by the
        // final test, even where a lone port is allowed.
        host = where.substr(0, colon);
        port = where.substr(colon + 1);
    } else if (portAlone) {
        host = "127.0.0.1"; // a simulator on the network only when asked to be
        port = where;
    } else {
        return false;
    }
    return !port.empty() && port.find_first_not_of("0123456789") == std::string::npos &&
           !host.empty();
}

// Reads errno as the failed call left it, so callers build the text before they close the
// descriptor; close can set errno anew.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// "HOST:PORT" of a socket address, IPv6 in brackets.
std::string addressText(const sockaddr_storage& address) {
    // Both flags ask for numbers, so no name service is consulted and the port name shows the
    // address really in use.
    char host[NI_MAXHOST] = {};
    char port[NI_MAXSERV] = {};
    ::getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, host, sizeof host,
                  port, sizeof port, NI_NUMERICHOST | NI_NUMERICSERV);
    const std::string h = host;
    return (h.find(':') != std::string::npos ? "[" + h + "]" : h) + ":" + port;
}

// Adds O_NONBLOCK to the flags already set. For TCP this has to come before connect, which
// otherwise would wait for the peer instead of answering EINPROGRESS.
void nonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

} // namespace

// Resolves the address once, keeps it in m_peer and then sets up the socket by kind. Null comes
// with `error` set. An outgoing TCP link is returned even if its first attempt fails, because
// service() goes on trying.
std::unique_ptr<SimPort> SimPort::openNetwork(Net kind, const std::string& where,
                                              std::string& error) {
    const bool listening = kind == Net::TcpListen || kind == Net::UdpListen;
    const bool datagrams = kind == Net::UdpPeer || kind == Net::UdpListen;
    std::string host;
    std::string port;
    if (!splitHostPort(where, listening, host, port)) {
        error = "'" + where + "' is not " + (listening ? "[ADDRESS:]PORT" : "HOST:PORT");
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = datagrams ? SOCK_DGRAM : SOCK_STREAM;
    // A listening address must be numeric, so "localhost:5760" works for connecting but not for
    // listening.
    hints.ai_flags = AI_NUMERICSERV | (listening ? AI_PASSIVE | AI_NUMERICHOST : 0);
    addrinfo* found = nullptr;
    if (const int failed = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); failed != 0) {
        error = where + ": " + ::gai_strerror(failed);
        return nullptr;
    }
    std::unique_ptr<SimPort> link(new SimPort);
    link->m_net = true;
    link->m_datagram = datagrams;
    link->m_kind = kind;
    // The first address found is the one used. It and its family are copied out before the list is
    // freed, and later attempts to connect reuse the copy.
    std::memcpy(&link->m_peer, found->ai_addr, found->ai_addrlen);
    link->m_peerLength = found->ai_addrlen;
    const int family = found->ai_family;
    ::freeaddrinfo(found);

    if (kind == Net::TcpConnect) {
        link->m_path = "tcp-server://" + addressText(link->m_peer);
        link->tryConnect();
        return link;
    }
    // The descriptor stays in a local until setup has succeeded, so each failure below closes it
    // by hand; the destructor knows only those stored in the link.
    const int fd = ::socket(family, datagrams ? SOCK_DGRAM : SOCK_STREAM, 0);
    if (fd < 0) {
        error = systemError("socket");
        return nullptr;
    }
    nonBlocking(fd);
    if (kind == Net::UdpPeer) {
        // A connected datagram socket: the system passes on only the peer's.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&link->m_peer), link->m_peerLength) != 0) {
            error = systemError("connect " + where);
            ::close(fd);
            return nullptr;
        }
        link->m_fd = fd;
        link->m_path = "udp-server://" + addressText(link->m_peer);
        return link;
    }
    // Lets a restarted simulator bind its port while connections of the last run are still in
    // TIME_WAIT.
    if (kind == Net::TcpListen) {
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&link->m_peer), link->m_peerLength) != 0 ||
        (kind == Net::TcpListen && ::listen(fd, 4) != 0)) {
        error = systemError("listen on " + where);
        ::close(fd);
        return nullptr;
    }
    // Asks for the address really bound: with port 0 the system picks a free one, and the name
    // must show that port.
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    link->m_peerLength = 0; // a listener's peer is whoever comes
    if (kind == Net::TcpListen) {
        link->m_listenFd = fd;
        link->m_path = "tcp://" + addressText(local);
    } else {
        link->m_fd = fd;
        link->m_path = "udp://" + addressText(local);
    }
    return link;
}

// The next attempt is scheduled before anything can fail, so every way out leaves a pause.
// Failures are not reported, since service() simply tries again.
void SimPort::tryConnect() {
    m_nextConnect = std::chrono::steady_clock::now() + kConnectAgain;
    const int fd = ::socket(m_peer.ss_family, SOCK_STREAM, 0);
    if (fd < 0)
        return;
    nonBlocking(fd);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&m_peer), m_peerLength) == 0) {
        m_fd = fd;
        return;
    }
    // m_fd stays -1 meanwhile, so send() and receive() answer ENOTCONN until service() hands the
    // descriptor over.
    if (errno == EINPROGRESS) {
        m_listenFd = fd; // the connection being made, until it is
        m_connecting = true;
        return;
    }
    ::close(fd);
}

void SimPort::service() {
    if (!m_net)
        return;
    if (m_kind == Net::TcpListen) {
        // Empties the queue of waiting peers until accept4 has none left. If two wait while the
        // link is free, the first is taken and the second refused. A lost peer has to pass through
        // peerGone() first, or its successor is turned away.
        for (;;) {
            const int peer = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (peer < 0)
                return;
            if (m_fd >= 0) {
                ++m_refused; // one peer at a time, as a bridge takes one
                ::close(peer);
                continue;
            }
            m_fd = peer;
        }
    }
    if (m_kind != Net::TcpConnect || m_fd >= 0)
        return;
    if (m_connecting) {
        // With a zero timeout poll only looks. The socket becomes ready on failure as well as on
        // success, so SO_ERROR has to tell which it was.
        pollfd p{m_listenFd, POLLOUT, 0};
        if (::poll(&p, 1, 0) <= 0)
            return;
        int failure = 0;
        socklen_t length = sizeof failure;
        ::getsockopt(m_listenFd, SOL_SOCKET, SO_ERROR, &failure, &length);
        m_connecting = false;
        if (failure == 0) {
            m_fd = m_listenFd;
        } else {
            ::close(m_listenFd);
        }
        // The descriptor is now either in m_fd or closed; left here as well, the destructor would
        // close it a second time.
        m_listenFd = -1;
        return;
    }
    if (std::chrono::steady_clock::now() >= m_nextConnect)
        tryConnect();
}

// Can be called again without effect once m_fd is -1. A listener keeps m_listenFd open for the
// next peer, and UDP links keep their socket, having no connection to lose.
void SimPort::peerGone() {
    if (!m_net || m_datagram || m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    if (m_kind == Net::TcpConnect)
        m_nextConnect = std::chrono::steady_clock::now() + kConnectAgain;
}

// On a stream the result may be less than `size`, and the caller has to send the rest.
ssize_t SimPort::send(const std::uint8_t* bytes, std::size_t size) {
    if (m_fd < 0) {
        errno = ENOTCONN;
        return -1;
    }
    if (m_kind == Net::UdpListen && m_net) {
        if (m_peerLength == 0) {
            errno = ENOTCONN; // nobody has sent yet
            return -1;
        }
        return ::sendto(m_fd, bytes, size, 0, reinterpret_cast<sockaddr*>(&m_peer), m_peerLength);
    }
    return ::write(m_fd, bytes, size);
}

ssize_t SimPort::receive(std::uint8_t* buffer, std::size_t size) {
    if (m_fd < 0) {
        errno = ENOTCONN;
        return -1;
    }
    if (m_kind == Net::UdpListen && m_net) {
        sockaddr_storage from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(m_fd, buffer, size, 0, reinterpret_cast<sockaddr*>(&from), &length);
        // An empty datagram also counts as a sender; a failed read leaves the last peer in place.
        if (n >= 0) {
            m_peer = from; // answer whoever sent last
            m_peerLength = length;
        }
        return n;
    }
    const ssize_t n = ::read(m_fd, buffer, size);
    // Zero means the end only on a TCP stream. A datagram may be empty, and a terminal set up with
    // VMIN and VTIME at 0 can return 0 when nothing has come.
    if (n == 0 && m_net && !m_datagram) {
        peerGone(); // the peer closed
        // Set after peerGone(), whose close may change errno.
        errno = ENOTCONN;
        return -1;
    }
    return n;
}

} // namespace torvex::sim
