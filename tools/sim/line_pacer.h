#pragma once
// Holds the bytes sent to what the line could carry: 10 bits a byte at the
// configured rate, with a small burst allowance so that writes stay few.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

namespace torvex::sim {

class LinePacer {
public:
    using Clock = std::chrono::steady_clock;

    // A rate of 0 paces nothing.
    LinePacer(std::int64_t baud, Clock::time_point start)
        : m_bytesPerSecond(static_cast<double>(baud) / 10.0), m_last(start),
          m_burst(std::max(64.0, m_bytesPerSecond * 0.005)) {}

    [[nodiscard]] bool paced() const { return m_bytesPerSecond > 0; }

    // Bytes that may be written now.
    [[nodiscard]] std::int64_t allowance(Clock::time_point now) {
        if (!paced())
            return std::numeric_limits<std::int64_t>::max();
        const double seconds = std::chrono::duration<double>(now - m_last).count();
        m_last = now;
        m_credit = std::min(m_burst, m_credit + seconds * m_bytesPerSecond);
        return static_cast<std::int64_t>(m_credit);
    }
    void spend(std::int64_t bytes) {
        if (paced())
            m_credit -= static_cast<double>(bytes);
    }
    [[nodiscard]] double bytesPerSecond() const { return m_bytesPerSecond; }

private:
    double m_bytesPerSecond;
    Clock::time_point m_last;
    double m_burst;
    double m_credit = 0;
};

} // namespace torvex::sim
