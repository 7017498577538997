/*
 * Keeps outgoing bytes in one flat buffer, with an offset past the part already written, beside a
 * deque of entries that mark the frames in it. Pushing checks the limit first, then adds bytes and
 * entry together; written moves the offset and settles entries from the front. The unwritten bytes
 * equal the sum of left over the entries, as long as the caller reports no more than size().
 */
#include "tools/sim/output_queue.h"

namespace torvex::sim {

bool OutputQueue::push(FrameKind kind, const Frame& bytes) {
    if (bytes.empty())
        return true;
    if (!fits(bytes.size()))
        return false;
    append(kind, bytes, true);
    return true;
}

bool OutputQueue::pushGroup(FrameKind kind, const std::vector<Frame>& frames) {
    std::size_t total = 0;
    for (const Frame& frame : frames)
        total += frame.size();
    if (total == 0)
        return true;
    if (!fits(total))
        return false;
    // Empty frames get no entry, so the end mark must go on the last frame with bytes: sizes 3, 0,
    // 5, 0 give last = 3. The non-zero total makes the loop stop.
    std::size_t last = frames.size();
    while (frames[last - 1].empty())
        --last;
    for (std::size_t i = 0; i < last; ++i)
        if (!frames[i].empty())
            append(kind, frames[i], i + 1 == last);
    return true;
}

void OutputQueue::append(FrameKind kind, const Frame& bytes, bool endsGroup) {
    // Waiting until half the buffer is written keeps the cost of moving the rest low. The bytes
    // move here, so a pointer from data() does not outlive a push.
    if (m_head > 0 && m_head >= m_bytes.size() / 2) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    m_entries.push_back({kind, bytes.size(), bytes.size(), endsGroup});
}

void OutputQueue::written(std::size_t count) {
    m_head += count;
    m_bytesWritten += static_cast<std::int64_t>(count);
    while (count > 0 && !m_entries.empty()) {
        Entry& front = m_entries.front();
        const std::size_t part = count < front.left ? count : front.left;
        front.left -= part;
        count -= part;
        auto& sent = m_sent[kindIndex(front.kind)];
        if (front.kind == FrameKind::Noise)
            sent += static_cast<std::int64_t>(part);
        else if (front.left == 0)
            ++sent;
        if (front.left == 0) {
            m_midGroup = !front.endsGroup;
            m_entries.pop_front();
        }
    }
}

std::size_t OutputQueue::bytesToGroupEnd() const {
    // Zero needs an untouched front frame as well as a closed group before it.
    if (m_entries.empty() || (!m_midGroup && m_entries.front().left == m_entries.front().size))
        return 0;
    std::size_t bytes = 0;
    for (const Entry& entry : m_entries) {
        bytes += entry.left;
        if (entry.endsGroup)
            break;
    }
    return bytes;
}

DroppedFrames OutputQueue::dropUnstarted() {
    std::size_t keep = 0;
    std::size_t keptBytes = 0;
    if (bytesToGroupEnd() > 0) {
        for (const Entry& entry : m_entries) {
            ++keep;
            keptBytes += entry.left;
            if (entry.endsGroup)
                break;
        }
    }
    DroppedFrames dropped;
    for (std::size_t i = keep; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        const std::size_t kind = kindIndex(entry.kind);
        dropped.frames[kind] +=
            entry.kind == FrameKind::Noise ? static_cast<std::int64_t>(entry.size) : 1;
        dropped.groups[kind] += entry.endsGroup ? 1 : 0;
    }
    // The kept entries are a prefix, so cutting both tails keeps bytes and entries in step.
    m_entries.resize(keep);
    m_bytes.resize(m_head + keptBytes);
    return dropped;
}

} // namespace torvex::sim
