#pragma once
// Received bytes on their way from the line to the receive tick. A port reads
// into it whenever it may, the tick takes from it. It never holds more than
// its bound: a port that finds it full leaves the bytes with the system, so
// the line pushes back (the sender is refused, the device throttled) instead
// of memory growing while the line outruns the machine.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace torvex {

class ReceiveBuffer {
public:
    // A few hundred milliseconds at the fastest links a controller has.
    static constexpr std::size_t kBound = 16 * 1024 * 1024;
    // A tick that found more than this says the line is busy: more than a
    // system's small input queue holds until the next tick. At 500000 baud a
    // tick finds about 2000 bytes.
    static constexpr std::size_t kBusyBytes = 4096;

    explicit ReceiveBuffer(std::size_t bound = kBound) : m_bound(bound) {}

    [[nodiscard]] std::size_t size() const { return m_bytes.size() - m_readPosition; }
    [[nodiscard]] std::size_t room() const { return m_bound - std::min(size(), m_bound); }
    [[nodiscard]] bool empty() const { return size() == 0; }

    // Room for up to `count` more bytes at the end, never more than room();
    // commit() then says how many of them were written.
    [[nodiscard]] std::span<std::uint8_t> prepare(std::size_t count);
    void commit(std::size_t written);
    // Takes as many of the bytes as there is room for; returns how many.
    std::size_t append(std::span<const std::uint8_t> bytes);
    // Copies up to `count` of the oldest bytes out; returns how many.
    std::size_t read(std::uint8_t* buffer, std::size_t count);
    void clear();

    // The tick asks what waits: the bytes taken since the last tick decide
    // whether the line is busy.
    void tickFound();
    // The line was busy at the last tick: the port reads between ticks.
    [[nodiscard]] bool busy() const { return m_busy; }
    // The buffer has been full since it was last emptied: the port stopped
    // taking bytes, and the line is held back.
    [[nodiscard]] bool heldBack() const { return m_heldBack; }

private:
    std::size_t m_bound;
    std::vector<std::uint8_t> m_bytes; // those from m_readPosition on wait
    std::size_t m_readPosition = 0;
    std::size_t m_pending = 0; // prepared and not yet committed
    std::uint64_t m_takenSinceTick = 0;
    bool m_busy = false;
    bool m_heldBack = false;
};

} // namespace torvex
