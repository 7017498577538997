/*
 * Mirrors the port's line-up of unsent messages, so that the tap sees bytes only once the driver
 * has taken them. The write functions add or replace messages as the port's result tells them, and
 * takeBytesSent hands them on from the front by the count the port reports. Writes and counts must
 * all go through this wrapper, or the two line-ups drift apart.
 */
#include "serial/link_tap.h"

#include <algorithm>

namespace torvex {

WriteResult TappedPort::write(std::span<const std::uint8_t> bytes) {
    const WriteResult result = m_port->write(bytes);
    if (result != WriteResult::Refused && !bytes.empty())
        m_waiting.push_back({{bytes.begin(), bytes.end()}, false});
    return result;
}

WriteResult TappedPort::writeLatest(std::span<const std::uint8_t> bytes) {
    const WriteResult result = m_port->writeLatest(bytes);
    if (result == WriteResult::Replaced) {
        // The one waiting is the newest control frame; the new one takes its place.
        const auto waiting = std::find_if(m_waiting.rbegin(), m_waiting.rend(),
                                          [](const Message& m) { return m.latest; });
        // A frame already partly shown to the tap keeps its bytes; the new one is lined up at the
        // end instead.
        if (waiting != m_waiting.rend() && waiting->taken == 0) {
            waiting->bytes.assign(bytes.begin(), bytes.end());
            return result;
        }
    }
    if (result != WriteResult::Refused && !bytes.empty())
        m_waiting.push_back({{bytes.begin(), bytes.end()}, true});
    return result;
}

std::uint64_t TappedPort::takeBytesSent() {
    const std::uint64_t sent = m_port->takeBytesSent();
    std::uint64_t left = sent;
    // With messages of 32 and 10 bytes waiting and 40 reported, the first goes out whole and the
    // second keeps 2 bytes for a later call.
    while (left > 0 && !m_waiting.empty()) {
        Message& front = m_waiting.front();
        const auto n = static_cast<std::size_t>(
            std::min<std::uint64_t>(left, front.bytes.size() - front.taken));
        m_tap.sent({front.bytes.data() + front.taken, n});
        front.taken += n;
        left -= n;
        if (front.taken == front.bytes.size())
            m_waiting.pop_front();
    }
    return sent;
}

} // namespace torvex
