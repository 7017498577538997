/*
 * Runs the parts of a network link that do not depend on the kind of socket. open() parses the
 * name and calls start(); the subclass then reports through linkUp(), failOpen() or loseLink().
 * Writes enter m_output, and pump() moves them to the socket one message at a time while the link
 * is up. A failed or lost link stays open with m_lost set until close() is called.
 */
#include "net/net_link.h"

#include <algorithm>

namespace torvex {

NetLink::NetLink() {
    m_connectLimit.setSingleShot(true);
    m_connectLimit.setInterval(kConnectLimitMs);
    // The flags are checked again on firing, so the limit acts only on a link still coming up.
    QObject::connect(&m_connectLimit, &QTimer::timeout, &m_connectLimit, [this] {
        if (m_open && !m_up && !m_lost)
            connectLimitPassed();
    });
    // An interval of 0 runs pump() from the event loop, after the socket's signal handler has
    // returned.
    m_pumpLater.setSingleShot(true);
    m_pumpLater.setInterval(0);
    QObject::connect(&m_pumpLater, &QTimer::timeout, &m_pumpLater, [this] { pump(); });
}

bool NetLink::open(const PortSettings& settings) {
    close();
    m_error.clear();
    m_failure = OpenFailure::None;
    m_name = settings.name;
    std::string error;
    const auto address = parseNetAddress(settings.name, error);
    if (!address) {
        m_failure = OpenFailure::BadName;
        m_error = settings.name + ": " + error;
        return false;
    }
    m_given = 0;
    m_reported = 0;
    // Set before start(), because a link that comes up at once calls linkUp(), and pump() sends
    // nothing while m_open is false.
    m_open = true;
    if (!start(*address)) {
        stop();
        m_open = false;
        // failOpen() may have set this during start(), as m_open was already true.
        m_lost = false;
        return false;
    }
    return true;
}

void NetLink::close() {
    // Must come before stop(): it asks heldBySocket() how much the system has not taken, to leave
    // those bytes out of the sent count.
    dropUnsent();
    m_connectLimit.stop();
    m_pumpLater.stop();
    if (m_open)
        stop();
    m_open = false;
    m_up = false;
    m_lost = false;
    m_received.clear();
}

std::int64_t NetLink::bytesWaiting() {
    if (m_open)
        pull();
    m_received.tickFound();
    return static_cast<std::int64_t>(m_received.size());
}

std::size_t NetLink::read(std::uint8_t* buffer, std::size_t count) {
    // Noted before the read, which makes the room; roomMade() is needed only when a full buffer
    // may have stopped the socket's reading.
    const bool wasFull = m_received.room() == 0;
    const std::size_t n = m_received.read(buffer, count);
    if (wasFull && n > 0 && m_open)
        roomMade();
    return n;
}

void NetLink::appendReceived(const char* data, qsizetype size) {
    m_received.append({reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)});
}

qsizetype NetLink::receivedRoom() const {
    return static_cast<qsizetype>(m_received.room());
}

std::uint64_t NetLink::receiveHeldBack() const {
    return m_received.heldBack() ? m_received.size() : 0;
}

// After a refused or replaced message, accepted writes report Backlogged until pump() finds both
// the socket idle and the queue empty.
WriteResult NetLink::queue(OutputQueue::Result result) {
    const char* stalled =
        m_up ? kLinkStalledText
             : "The link is not up yet (connecting, or waiting for its peer); nothing more is "
               "queued until it is";
    if (result == OutputQueue::Result::Full) {
        m_error = stalled;
        m_backlogged = true;
        return WriteResult::Refused;
    }
    if (result == OutputQueue::Result::Replaced) {
        m_error = stalled;
        m_backlogged = true;
        pump();
        return WriteResult::Replaced;
    }
    pump();
    return m_backlogged ? WriteResult::Backlogged : WriteResult::Queued;
}

WriteResult NetLink::write(std::span<const std::uint8_t> bytes) {
    if (!m_open || m_lost) {
        if (m_error.empty())
            m_error = "The link is not open";
        return WriteResult::Refused;
    }
    if (largestMessage() > 0 && bytes.size() > largestMessage()) {
        m_error = std::to_string(bytes.size()) + " bytes do not fit in one datagram (at most " +
                  std::to_string(largestMessage()) + ")";
        return WriteResult::Refused;
    }
    // Sending first frees queue space, so a message is not refused for room the system could
    // already have given.
    pump();
    return queue(m_output.push(bytes));
}

WriteResult NetLink::writeLatest(std::span<const std::uint8_t> bytes) {
    if (!m_open || m_lost) {
        if (m_error.empty())
            m_error = "The link is not open";
        return WriteResult::Refused;
    }
    pump();
    return queue(m_output.pushLatest(bytes));
}

void NetLink::pump() {
    // A socket call in the loop may lead back here; the inner call returns and the outer loop
    // carries on, so no message is sent twice.
    if (m_pumping)
        return;
    m_pumping = true;
    while (m_open && m_up && !m_lost) {
        if (!socketIdle()) {
            // The socket holds one message at a time, so the ones behind it
            // stay in the queue where a newer control frame can replace them.
            flushSocket();
            if (!socketIdle())
                break;
            continue;
        }
        if (m_output.empty()) {
            m_backlogged = false;
            break;
        }
        const std::span<const std::uint8_t> next = m_output.front();
        // A message not taken stays at the front for the next pump().
        if (!send(next))
            break;
        m_given += next.size();
        m_output.pop();
    }
    m_pumping = false;
}

void NetLink::schedulePump() {
    if (!m_pumpLater.isActive())
        m_pumpLater.start();
}

// With 100 bytes given and 30 still in the socket, 70 have reached the system. The min() keeps the
// unsigned subtraction from wrapping.
std::uint64_t NetLink::handedToSystem() const {
    return m_given - std::min(m_given, heldBySocket());
}

std::uint64_t NetLink::bytesQueued() const {
    // With 100 given, 70 handed on and 20 in the queue, this is 30 + 20 = 50.
    return m_given - handedToSystem() + m_output.size();
}

std::uint64_t NetLink::takeBytesSent() {
    // Pumps first so that bytes the system takes now are part of this count.
    pump();
    const std::uint64_t handed = handedToSystem();
    const std::uint64_t fresh = handed - m_reported;
    m_reported = handed;
    return fresh;
}

void NetLink::dropUnsent() {
    m_given = handedToSystem();
    m_reported = std::min(m_reported, m_given);
    m_output.clear();
    m_backlogged = false;
}

void NetLink::linkUp() {
    // Set before pump(), whose loop does not run while the link is down.
    m_up = true;
    m_connectLimit.stop();
    pump();
}

void NetLink::failOpen(OpenFailure failure, const std::string& text) {
    m_failure = failure;
    m_error = text;
    m_connectLimit.stop();
    if (m_open) {
        // Coming up in the background: the session finds it lost while
        // still pending, and closes it as a failed open.
        dropUnsent();
        m_lost = true;
    }
}

void NetLink::loseLink(const std::string& text) {
    // The first loss keeps its text; later reports do not overwrite it.
    if (m_lost || !m_open)
        return;
    m_error = text;
    dropUnsent();
    m_lost = true;
}

void NetLink::startConnectLimit() {
    m_connectLimit.start();
}

void NetLink::connectLimitPassed() {
    failOpen(OpenFailure::TimedOut, m_name + ": no answer within " +
                                        std::to_string(kConnectLimitMs / 1000) + " s");
}

std::string NetLink::linkSummary() const {
    if (!m_open)
        return {};
    return m_name + " " + stateText();
}

} // namespace torvex
