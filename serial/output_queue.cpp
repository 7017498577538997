/*
 * Keeps outgoing messages in order, with m_bytes always the sum of their sizes, since the capacity
 * check relies on it.
 */
#include "serial/output_queue.h"

#include <algorithm>

namespace torvex {

bool OutputQueue::fits(std::size_t bytesAfter) const {
    return bytesAfter <= m_capacity;
}

OutputQueue::Result OutputQueue::append(std::span<const std::uint8_t> bytes, bool latest) {
    // An empty queue skips the check; after an oversized message, further appends are refused
    // until it is popped.
    if (!m_messages.empty() && !fits(m_bytes + bytes.size()))
        return Result::Full;
    m_messages.push_back({{bytes.begin(), bytes.end()}, latest});
    m_bytes += bytes.size();
    return Result::Queued;
}

OutputQueue::Result OutputQueue::push(std::span<const std::uint8_t> bytes) {
    return append(bytes, false);
}

OutputQueue::Result OutputQueue::pushLatest(std::span<const std::uint8_t> bytes) {
    const auto waiting = std::find_if(m_messages.begin(), m_messages.end(),
                                      [](const Message& m) { return m.latest; });
    if (waiting == m_messages.end())
        return append(bytes, true);
    // The old frame's bytes are given back first: with 90 waiting, swapping a 32-byte frame for
    // another of 32 leaves 90.
    const std::size_t after = m_bytes - waiting->bytes.size() + bytes.size();
    // A frame alone in the queue may be replaced by one of any size, just as an empty queue takes
    // any message.
    if (m_messages.size() > 1 && !fits(after))
        return Result::Full;
    // In its place in the line-up: whatever was queued before it still goes first.
    waiting->bytes.assign(bytes.begin(), bytes.end());
    m_bytes = after;
    return Result::Replaced;
}

// The queue must not be empty: front() and pop_front() on an empty deque are undefined.
void OutputQueue::pop() {
    m_bytes -= m_messages.front().bytes.size();
    m_messages.pop_front();
}

void OutputQueue::clear() {
    m_messages.clear();
    m_bytes = 0;
}

} // namespace torvex
