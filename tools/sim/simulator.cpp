#include "tools/sim/simulator.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tools/sim/sim_stats.h"

namespace torvex::sim {

// Options and port are kept by reference and must outlive the simulator. m_start is declared
// before m_source and so is set before the source receives it.
Simulator::Simulator(const SimOptions& options, SimPort& port, std::FILE* statsOut,
                     CaptureWriter* record)
    : m_options(options), m_port(port), m_statsOut(statsOut), m_record(record),
      m_start(Clock::now()), m_source(options, m_start) {}

void Simulator::writeSome(Clock::time_point now) {
    // A datagram link sends what is due as datagrams of at most its size,
    // one after the other; a stream takes it in one write.
    for (;;) {
        std::size_t allowed = m_source.writable(now);
        if (allowed == 0)
            return;
        const bool datagrams = m_port.largestWrite() > 0;
        if (datagrams)
            allowed = std::min(allowed, m_port.largestWrite());
        const ssize_t n = m_port.send(m_source.data(), allowed);
        if (n > 0) {
            record(Direction::Sent, {m_source.data(), static_cast<std::size_t>(n)});
            m_source.written(static_cast<std::size_t>(n));
        }
        const bool refused =
            n >= 0 ? static_cast<std::size_t>(n) < allowed
                   : errno == EAGAIN || errno == EWOULDBLOCK || m_port.isNetwork(); // no peer yet
        if (refused)
            m_source.lineRefused();
        if (refused || n <= 0 || !datagrams)
            return;
    }
}

void Simulator::readAll() {
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = m_port.receive(buffer, sizeof buffer);
        if (n <= 0)
            return;
        record(Direction::Received, {buffer, static_cast<std::size_t>(n)});
        m_in.feed(buffer, static_cast<std::size_t>(n));
    }
}

void Simulator::record(Direction direction, std::span<const std::uint8_t> bytes) {
    if (!m_record)
        return;
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_start).count();
    m_record->append(direction, static_cast<std::uint64_t>(us), bytes);
}

// A failed record is said once; the simulator goes on without it.
void Simulator::flushRecord() {
    if (m_record && !m_record->flush()) {
        std::fprintf(stderr, "torvex-sim: recording stopped: %s\n", m_record->errorText().c_str());
        // Dropping the pointer turns later record and flush calls into no-ops, so the message is
        // not repeated.
        m_record = nullptr;
    }
}

void Simulator::printStats(Clock::time_point now) {
    const double elapsed = std::chrono::duration<double>(now - m_start).count();
    std::fprintf(m_statsOut, "%s\n",
                 statsJson({elapsed, m_source.held(), m_holdsAnswered, m_source.queue(),
                            m_source.skipped(), m_options.step.has_value(),
                            m_options.loop.has_value()},
                           m_in)
                     .c_str());
    std::fflush(m_statsOut);
}

bool Simulator::run(const RunFlags& flags) {
    const auto end = m_options.durationS > 0
                         ? m_start + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(m_options.durationS))
                         : Clock::time_point::max();
    auto nextStats = m_start + std::chrono::seconds(1);
    auto nextFlush = m_start;
    while (!flags.stop.load()) {
        // A loop that wakes late still makes and writes what was due by the
        // end, and prints the summaries that fell due, before it stops.
        const auto now = std::min(Clock::now(), end);
        if (flags.hold.load()) {
            m_source.hold(now);
        } else if (m_source.holding()) {
            m_source.resume(now);
        }
        m_source.produce(now);
        m_port.service();
        writeSome(now);
        readAll();
        const int holdRequests = flags.holdRequests.load();
        if (m_source.held() && m_holdsAnswered != holdRequests) {
            m_holdsAnswered = holdRequests;
            printStats(now);
        }
        if (now >= nextFlush) {
            flushRecord();
            nextFlush = now + std::chrono::milliseconds(40);
        }
        if (m_options.stats && now >= nextStats) {
            printStats(now);
            nextStats += std::chrono::seconds(1);
        }
        if (now >= end)
            break;
        // Wake for received bytes, or after a millisecond to send what is due.
        pollfd p{m_port.fd(), POLLIN, 0};
        if (m_port.fd() < 0) {
            ::usleep(1000); // a network link waiting for its peer
        } else if (::poll(&p, 1, 1) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            if (m_port.isNetwork()) {
                readAll(); // what the peer sent before it went
                m_port.peerGone();
            } else if (m_port.isDevice()) {
                std::fprintf(stderr, "torvex-sim: %s is gone\n", m_port.path().c_str());
                flushRecord();
                printStats(Clock::now());
                return false;
            }
            ::usleep(1000); // a pseudo-terminal between two users: do not spin
        }
    }
    readAll();
    flushRecord();
    printStats(Clock::now());
    return true;
}

} // namespace torvex::sim
