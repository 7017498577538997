#pragma once
// What every network link shares behind the port interface: the bytes
// received and not read yet, the bounded queue of whole messages waiting for
// the system, the honest count of bytes handed to it, and the link's state as
// the session sees it (pending while it comes up, lost when its peer goes).
// A link lives on the GUI thread and works from Qt's event loop: nothing in
// it ever waits.

#include <QByteArray>
#include <QTimer>
#include <string>

#include "net/net_address.h"
#include "serial/output_queue.h"
#include "serial/receive_buffer.h"
#include "serial/serial_port.h"

namespace torvex {

class NetLink : public SerialPort {
public:
    // Bytes that may wait for the system beyond what it holds, as on a serial port.
    static constexpr std::size_t kOutputQueueSize = 4000;
    // Connecting and looking up a name give up after this.
    static constexpr int kConnectLimitMs = 5000;
    static constexpr char kLinkStalledText[] =
        "The network peer is not taking bytes (it stopped reading, or the network is "
        "congested); nothing more is queued until it moves again";
    static constexpr char kPeerClosedText[] = "The network peer closed the connection";

    NetLink();
    ~NetLink() override = default;
    NetLink(const NetLink&) = delete;
    NetLink& operator=(const NetLink&) = delete;

    [[nodiscard]] bool isOpen() const override { return m_open; }
    [[nodiscard]] std::int64_t bytesWaiting() override;
    std::size_t read(std::uint8_t* buffer, std::size_t count) override;

    [[nodiscard]] bool open(const PortSettings& settings) final;
    void close() final;
    [[nodiscard]] WriteResult write(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] WriteResult writeLatest(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::uint64_t takeBytesSent() override;
    [[nodiscard]] std::string errorText() const override { return m_error; }
    // Lost once the tick has had every byte received before the peer went.
    [[nodiscard]] bool deviceLost() const override { return m_lost && !moreToPull(); }
    [[nodiscard]] OpenFailure openFailure() const override { return m_failure; }
    [[nodiscard]] bool openPending() const override { return m_open && !m_up; }
    [[nodiscard]] std::string linkSummary() const override;
    // Past the receive buffer's bound the link takes no more: TCP makes the
    // peer wait, UDP has no way to and the system drops.
    [[nodiscard]] std::uint64_t receiveHeldBack() const override;

    // Bytes written here that the system has not taken yet.
    [[nodiscard]] std::uint64_t bytesQueued() const;

protected:
    // Starts the link at `address` (the name is parsed and fits this kind).
    // True when it is on its way (up at once, or coming up); false with
    // failOpen() called when it cannot start at all.
    [[nodiscard]] virtual bool start(const NetAddress& address) = 0;
    // Lets go of every socket; nothing is reported.
    virtual void stop() = 0;
    // Moves what the sockets hold into the link (receivedBytes()).
    virtual void pull() {}
    // Hands one whole message to the system; false when it cannot take it now.
    [[nodiscard]] virtual bool send(std::span<const std::uint8_t> message) = 0;
    // Bytes handed to the socket that the system has not taken yet.
    [[nodiscard]] virtual std::uint64_t heldBySocket() const { return 0; }
    // Whether the socket can take another message now.
    [[nodiscard]] virtual bool socketIdle() const { return true; }
    // Pushes what the socket holds on to the system, without waiting.
    virtual void flushSocket() {}
    // The largest message this kind can carry whole, 0 for no limit.
    [[nodiscard]] virtual std::size_t largestMessage() const { return 0; }
    // The state part of the summary: "已连接 …", "等待对端 …".
    [[nodiscard]] virtual std::string stateText() const = 0;

    [[nodiscard]] bool up() const { return m_up; }
    [[nodiscard]] const std::string& name() const { return m_name; }
    // The link came up: the queue goes out, the connect limit stops.
    void linkUp();
    // The link could not come up (at start, or later while pending).
    void failOpen(OpenFailure failure, const std::string& text);
    // The link was up and its peer went; what was received stays readable.
    void loseLink(const std::string& text);
    // Received bytes go to the tick as they came.
    void appendReceived(const char* data, qsizetype size);
    [[nodiscard]] qsizetype receivedRoom() const;
    // The tick took bytes from a full buffer: the socket may read on.
    virtual void roomMade() {}
    // Received bytes still in the socket, not yet in the link.
    [[nodiscard]] virtual bool moreToPull() const { return false; }
    // Runs `onLimit` once the connect limit passes while still pending.
    void startConnectLimit();
    virtual void connectLimitPassed();
    // Sends what the queue holds, as far as the system takes it.
    void pump();
    // The socket took bytes: go on with the queue, outside its own signal.
    void schedulePump();
    void setError(const std::string& text) { m_error = text; }

private:
    [[nodiscard]] WriteResult queue(OutputQueue::Result result);
    [[nodiscard]] std::uint64_t handedToSystem() const;
    void dropUnsent();

    std::string m_name;
    bool m_open = false;
    bool m_up = false;
    bool m_lost = false;
    OpenFailure m_failure = OpenFailure::None;
    std::string m_error;
    ReceiveBuffer m_received;
    OutputQueue m_output{kOutputQueueSize};
    std::uint64_t m_given = 0; // bytes handed to the socket this session
    std::uint64_t m_reported = 0;
    bool m_pumping = false;
    bool m_backlogged = false;
    QTimer m_connectLimit;
    QTimer m_pumpLater;
};

} // namespace torvex
