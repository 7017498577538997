#include "tools/sim/output_queue.h"

namespace torvex::sim {

bool OutputQueue::push(FrameKind kind, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return true;
    if (size() + bytes.size() > m_limit) {
        ++m_skipped;
        return false;
    }
    if (m_head > 0 && m_head >= m_bytes.size() / 2) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    m_entries.push_back({kind, bytes.size()});
    return true;
}

void OutputQueue::written(std::size_t count) {
    m_head += count;
    m_bytesWritten += static_cast<std::int64_t>(count);
    while (count > 0 && !m_entries.empty()) {
        Entry& front = m_entries.front();
        const std::size_t part = count < front.left ? count : front.left;
        front.left -= part;
        count -= part;
        auto& sent = m_sent[static_cast<std::size_t>(front.kind)];
        if (front.kind == FrameKind::Noise)
            sent += static_cast<std::int64_t>(part);
        else if (front.left == 0)
            ++sent;
        if (front.left == 0)
            m_entries.pop_front();
    }
}

} // namespace torvex::sim
