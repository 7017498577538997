#pragma once
// Where the simulator talks: the master side of a pseudo-terminal (whose
// slave side the program opens), a real serial device, or a network link:
// a TCP listener that takes one peer at a time, a TCP connection it keeps
// making again, or a UDP socket (to a peer, or answering whoever sent last).

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace torvex::sim {

class SimPort {
public:
    ~SimPort();
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    // A new pseudo-terminal in raw mode; with a link path, a symbolic link to
    // its slave side is made there (replacing an old link, never a file) and
    // removed again when the port goes.
    static std::unique_ptr<SimPort> openPseudoTerminal(const std::string& linkPath,
                                                       std::string& error);
    // A real device, raw, at the given rate (any integer rate on Linux).
    static std::unique_ptr<SimPort> openDevice(const std::string& path, std::int64_t baud,
                                               std::string& error);

    enum class Net { TcpListen, TcpConnect, UdpPeer, UdpListen };
    // A network link at "[ADDRESS:]PORT" (listening; the address is
    // 127.0.0.1 when none is given) or "HOST:PORT" (an address, "[::1]" for
    // IPv6, or "localhost").
    static std::unique_ptr<SimPort> openNetwork(Net kind, const std::string& where,
                                                std::string& error);

    // The descriptor to write and read, -1 while a network link has no peer.
    [[nodiscard]] int fd() const { return m_fd; }
    // The name the program opens: the pseudo-terminal's slave side, the
    // device, or the program's port name for the network link
    // ("tcp://127.0.0.1:5760", "tcp-server://127.0.0.1:5760" …).
    [[nodiscard]] const std::string& path() const { return m_path; }
    // A device can go away; a pseudo-terminal stays as long as we hold it,
    // and a network link waits for its next peer.
    [[nodiscard]] bool isDevice() const { return m_slaveFd < 0 && !m_net; }
    [[nodiscard]] bool isNetwork() const { return m_net; }

    // The line's write and read: a datagram to the peer that sent last for a
    // listening UDP link. -1 with errno as write(2) and read(2) set it.
    ssize_t send(const std::uint8_t* bytes, std::size_t size);
    ssize_t receive(std::uint8_t* buffer, std::size_t size);
    // The largest write that goes out whole (a datagram), 0 for a stream.
    [[nodiscard]] std::size_t largestWrite() const { return m_datagram ? kDatagramBytes : 0; }
    // Takes the next TCP peer, or connects again; never waits.
    void service();
    // The network peer went (a hang-up on its descriptor): the link waits
    // for the next one.
    void peerGone();
    // TCP peers turned away while one was connected.
    [[nodiscard]] int refusedPeers() const { return m_refused; }

private:
    // A WiFi bridge's datagrams are about this large; never fragmented.
    static constexpr std::size_t kDatagramBytes = 1400;

    SimPort() = default;
    void tryConnect();

    int m_fd = -1;
    int m_listenFd = -1;
    bool m_net = false;
    bool m_datagram = false;
    Net m_kind = Net::TcpListen;
    sockaddr_storage m_peer{};
    socklen_t m_peerLength = 0;
    bool m_connecting = false;
    std::chrono::steady_clock::time_point m_nextConnect{};
    int m_refused = 0;
    // Our own handle on the slave side: while it is open the master never
    // sees a hang-up when the program closes the port, and bytes sent meanwhile
    // wait in the line as on a real device.
    int m_slaveFd = -1;
    std::string m_path;
    std::string m_linkPath;
};

} // namespace torvex::sim
