#pragma once
// Frames waiting to go out, with a count of each kind once its last byte has
// been written. A peer that stops reading fills the queue to its limit; then
// a new frame does not fit: the caller skips it or tries again later.
// Frames pushed together form a group (a debug step) that goes in whole or
// not at all, and a hold can stop the writing at the end of a group.

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace torvex::sim {

enum class FrameKind { Flight, Rc, Debug, Custom, BadSum, Noise, Step, Loop };
inline constexpr int kFrameKindCount = 8;
// A count per kind, indexed by FrameKind; for Noise a count of bytes.
using KindCounts = std::array<std::int64_t, kFrameKindCount>;

[[nodiscard]] constexpr std::size_t kindIndex(FrameKind kind) {
    return static_cast<std::size_t>(kind);
}

// Frames taken out of the queue unsent: per kind the frames (for Noise the
// bytes) and the groups they made.
struct DroppedFrames {
    KindCounts frames{};
    KindCounts groups{};
};

class OutputQueue {
public:
    using Frame = std::vector<std::uint8_t>;

    explicit OutputQueue(std::size_t limit) : m_limit(limit) {}

    // False when the frames do not fit; then nothing was queued.
    [[nodiscard]] bool push(FrameKind kind, const Frame& bytes);
    [[nodiscard]] bool pushGroup(FrameKind kind, const std::vector<Frame>& frames);

    [[nodiscard]] const std::uint8_t* data() const { return m_bytes.data() + m_head; }
    [[nodiscard]] std::size_t size() const { return m_bytes.size() - m_head; }
    // The first `count` bytes have been written.
    void written(std::size_t count);
    // Bytes to write before the line is at the end of a group (0 when it is).
    [[nodiscard]] std::size_t bytesToGroupEnd() const;
    // Takes out every frame of which no byte went out, except those that end
    // the group on the line, so nothing is cut.
    DroppedFrames dropUnstarted();

    // Whole frames written, per kind; for Noise the bytes written.
    [[nodiscard]] std::int64_t sent(FrameKind kind) const { return m_sent[kindIndex(kind)]; }
    [[nodiscard]] const KindCounts& sent() const { return m_sent; }
    [[nodiscard]] std::int64_t bytesWritten() const { return m_bytesWritten; }

private:
    struct Entry {
        FrameKind kind;
        std::size_t size;
        std::size_t left; // bytes of it not written yet
        bool endsGroup;
    };

    [[nodiscard]] bool fits(std::size_t bytes) const { return size() + bytes <= m_limit; }
    void append(FrameKind kind, const Frame& bytes, bool endsGroup);

    std::size_t m_limit;
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_head = 0;
    std::deque<Entry> m_entries;
    bool m_midGroup = false; // the last frame written does not end its group
    KindCounts m_sent{};
    std::int64_t m_bytesWritten = 0;
};

} // namespace torvex::sim
