#include "tools/sim/simulator.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tools/sim/sim_stats.h"

namespace torvex::sim {

namespace {

Simulator::Clock::duration periodOf(double hz) {
    if (hz <= 0)
        return {};
    return std::chrono::duration_cast<Simulator::Clock::duration>(
        std::chrono::duration<double>(1.0 / hz));
}

// A fifth of a second of line time may wait; a peer that reads nothing
// makes the simulator skip frames instead of queueing without end.
std::size_t queueLimit(const LinePacer& pacer) {
    if (!pacer.paced())
        return 64 * 1024;
    return std::max<std::size_t>(256, static_cast<std::size_t>(pacer.bytesPerSecond() / 5));
}

} // namespace

Simulator::Simulator(const SimOptions& options, SimPort& port, std::FILE* statsOut)
    : m_options(options), m_port(port), m_statsOut(statsOut), m_start(Clock::now()),
      m_model(options.seed), m_pacer(options.baud, m_start), m_out(queueLimit(m_pacer)) {
    for (auto [schedule, hz] : {std::pair{&m_flight, options.flightHz},
                                {&m_rc, options.rcHz},
                                {&m_debug, options.debugHz},
                                {&m_custom, options.customHz},
                                {&m_noise, options.noiseRate}}) {
        schedule->period = periodOf(hz);
        schedule->next = m_start;
    }
}

double Simulator::secondsSinceStart(Clock::time_point now) const {
    return std::chrono::duration<double>(now - m_start).count();
}

void Simulator::produceDue(Clock::time_point now) {
    const auto due = [&](Schedule& s, auto&& make) {
        if (s.period == Clock::duration{})
            return;
        // After a long stall, start afresh rather than catch up in a burst.
        if (now - s.next > std::chrono::seconds(1))
            s.next = now;
        while (s.next <= now) {
            make(secondsSinceStart(s.next));
            s.next += s.period;
        }
    };
    due(m_flight, [&](double t) { m_out.push(FrameKind::Flight, m_model.flightFrame(t)); });
    due(m_rc, [&](double t) { m_out.push(FrameKind::Rc, m_model.rcFrame(t)); });
    due(m_debug, [&](double) {
        for (const Frame& frame : m_model.debugStep())
            m_out.push(FrameKind::Debug, frame);
    });
    due(m_custom, [&](double t) { m_out.push(FrameKind::Custom, m_model.customFrame(t)); });
    due(m_noise, [&](double) {
        if (m_model.coinFlip())
            m_out.push(FrameKind::Noise, m_model.noiseBytes());
        else
            m_out.push(FrameKind::BadSum, m_model.badSumFrame());
    });
}

void Simulator::writeSome(Clock::time_point now) {
    if (m_out.size() == 0)
        return;
    const auto allowed = static_cast<std::size_t>(
        std::min<std::int64_t>(m_pacer.allowance(now), static_cast<std::int64_t>(m_out.size())));
    if (allowed == 0)
        return;
    const ssize_t n = ::write(m_port.fd(), m_out.data(), allowed);
    if (n > 0) {
        m_out.written(static_cast<std::size_t>(n));
        m_pacer.spend(n);
    }
}

void Simulator::readAll() {
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_port.fd(), buffer, sizeof buffer);
        if (n <= 0)
            return;
        m_in.feed(buffer, static_cast<std::size_t>(n));
    }
}

void Simulator::printStats(Clock::time_point now) {
    std::fprintf(m_statsOut, "%s\n", statsJson(secondsSinceStart(now), m_out, m_in).c_str());
    std::fflush(m_statsOut);
}

bool Simulator::run(const std::atomic<bool>& stop) {
    const auto end = m_options.durationS > 0
                         ? m_start + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(m_options.durationS))
                         : Clock::time_point::max();
    auto nextStats = m_start + std::chrono::seconds(1);
    while (!stop.load()) {
        const auto now = Clock::now();
        if (now >= end)
            break;
        produceDue(now);
        writeSome(now);
        readAll();
        if (m_options.stats && now >= nextStats) {
            printStats(now);
            nextStats += std::chrono::seconds(1);
        }
        // Wake for received bytes, or after a millisecond to send what is due.
        pollfd p{m_port.fd(), POLLIN, 0};
        if (::poll(&p, 1, 1) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            if (m_port.isDevice()) {
                std::fprintf(stderr, "torvex-sim: %s is gone\n", m_port.path().c_str());
                printStats(Clock::now());
                return false;
            }
            ::usleep(1000); // a pseudo-terminal between two users: do not spin
        }
    }
    readAll();
    printStats(Clock::now());
    return true;
}

} // namespace torvex::sim
