#include "serial/receive_buffer.h"

#include <algorithm>
#include <cstring>

namespace torvex {

std::span<std::uint8_t> ReceiveBuffer::prepare(std::size_t count) {
    commit(0); // an earlier preparation that was never committed
    count = std::min(count, room());
    if (count == 0)
        return {};
    // What the tick took is given back before the buffer grows, so its
    // memory never passes the bound, however it is read.
    if (m_readPosition > 0 &&
        (m_readPosition >= m_bytes.size() / 2 || m_bytes.size() + count > m_bytes.capacity())) {
        m_bytes.erase(m_bytes.begin(),
                      m_bytes.begin() + static_cast<std::ptrdiff_t>(m_readPosition));
        m_readPosition = 0;
    }
    const std::size_t at = m_bytes.size();
    if (at + count > m_bytes.capacity())
        m_bytes.reserve(std::min(m_bound, std::max(at + count, 2 * m_bytes.capacity())));
    m_bytes.resize(at + count);
    m_pending = count;
    return {m_bytes.data() + at, count};
}

void ReceiveBuffer::commit(std::size_t written) {
    written = std::min(written, m_pending);
    m_bytes.resize(m_bytes.size() - (m_pending - written));
    m_pending = 0;
    m_takenSinceTick += written;
    if (m_bound > 0 && room() == 0)
        m_heldBack = true;
}

std::size_t ReceiveBuffer::append(std::span<const std::uint8_t> bytes) {
    const std::span<std::uint8_t> space = prepare(bytes.size());
    if (!space.empty())
        std::memcpy(space.data(), bytes.data(), space.size());
    commit(space.size());
    return space.size();
}

std::size_t ReceiveBuffer::read(std::uint8_t* buffer, std::size_t count) {
    commit(0);
    const std::size_t n = std::min(count, size());
    if (n == 0)
        return 0; // an empty buffer may be a null one
    std::memcpy(buffer, m_bytes.data() + m_readPosition, n);
    m_readPosition += n;
    if (m_readPosition == m_bytes.size()) {
        m_bytes.clear(); // keeps its capacity for the next tick
        m_readPosition = 0;
        m_heldBack = false; // the tick has caught up
    }
    return n;
}

void ReceiveBuffer::clear() {
    m_bytes.clear();
    m_readPosition = 0;
    m_pending = 0;
    m_takenSinceTick = 0;
    m_busy = false;
    m_heldBack = false;
}

void ReceiveBuffer::tickFound() {
    m_busy = m_takenSinceTick > kBusyBytes;
    m_takenSinceTick = 0;
}

} // namespace torvex
