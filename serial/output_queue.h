#pragma once
// The bytes waiting for the line, kept as whole messages. A message is taken
// whole or refused, so nothing is ever cut on the line; the queue never grows
// past its capacity, so a stalled line refuses a write at once instead of
// holding the window. At most one "latest" message (a control frame) waits at
// a time: a newer one takes its place, so a line that moves again gets the
// current stick values rather than a burst of old ones.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace torvex {

class OutputQueue {
public:
    enum class Result {
        Queued,   // taken
        Replaced, // took the place of a waiting latest message, which never left
        Full,     // no room: nothing taken
    };

    explicit OutputQueue(std::size_t capacity) : m_capacity(capacity) {}

    // A message longer than the capacity is taken only into an empty queue,
    // so a long send text still goes out, on its own.
    Result push(std::span<const std::uint8_t> bytes);
    Result pushLatest(std::span<const std::uint8_t> bytes);

    [[nodiscard]] bool empty() const { return m_messages.empty(); }
    [[nodiscard]] std::size_t size() const { return m_bytes; } // bytes waiting
    [[nodiscard]] std::size_t capacity() const { return m_capacity; }
    [[nodiscard]] std::span<const std::uint8_t> front() const { return m_messages.front().bytes; }
    void pop();
    void clear();

private:
    struct Message {
        std::vector<std::uint8_t> bytes;
        bool latest = false;
    };

    [[nodiscard]] bool fits(std::size_t bytesAfter) const;
    Result append(std::span<const std::uint8_t> bytes, bool latest);

    std::deque<Message> m_messages;
    std::size_t m_bytes = 0;
    std::size_t m_capacity;
};

} // namespace torvex
