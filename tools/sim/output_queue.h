#pragma once
// Frames waiting to go out, with a count of each kind once its last byte has
// been written. A peer that stops reading fills the queue to its limit; then
// new frames are skipped rather than stored without end.

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace torvex::sim {

enum class FrameKind { Flight, Rc, Debug, Custom, BadSum, Noise };
inline constexpr int kFrameKindCount = 6;

class OutputQueue {
public:
    explicit OutputQueue(std::size_t limit) : m_limit(limit) {}

    // False (and counted as skipped) when the queue is full.
    bool push(FrameKind kind, const std::vector<std::uint8_t>& bytes);

    [[nodiscard]] const std::uint8_t* data() const { return m_bytes.data() + m_head; }
    [[nodiscard]] std::size_t size() const { return m_bytes.size() - m_head; }
    // The first `count` bytes have been written.
    void written(std::size_t count);

    // Whole frames written, per kind; for Noise the bytes written.
    [[nodiscard]] std::int64_t sent(FrameKind kind) const {
        return m_sent[static_cast<std::size_t>(kind)];
    }
    [[nodiscard]] std::int64_t skipped() const { return m_skipped; }
    [[nodiscard]] std::int64_t bytesWritten() const { return m_bytesWritten; }

private:
    struct Entry {
        FrameKind kind;
        std::size_t left; // bytes of it not written yet
    };

    std::size_t m_limit;
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_head = 0;
    std::deque<Entry> m_entries;
    std::array<std::int64_t, kFrameKindCount> m_sent{};
    std::int64_t m_skipped = 0;
    std::int64_t m_bytesWritten = 0;
};

} // namespace torvex::sim
