/*
 * Cuts a received byte stream into frames and counts what it finds. feed() appends to m_pending,
 * scans it with an index and erases the scanned part at the end, so a frame split across calls
 * stays at the front until the rest arrives. The channels of the latest control frame are kept in
 * m_last.
 */
#include "tools/sim/control_decoder.h"

#include "link/frames.h"

namespace torvex::sim {

void ControlDecoder::feed(const std::uint8_t* bytes, std::size_t count) {
    m_counts.bytes += static_cast<std::int64_t>(count);
    m_pending.insert(m_pending.end(), bytes, bytes + count);
    std::size_t at = 0;
    while (at < m_pending.size()) {
        const std::uint8_t* p = m_pending.data() + at;
        const std::size_t left = m_pending.size() - at;
        if (p[0] != kFrameHead) {
            ++m_counts.otherBytes;
            ++at;
            continue;
        }
        if (left < 3)
            break;
        const std::size_t len = p[2];
        // A length over the limit shows that the head byte was stray; the scan moves on rather
        // than wait for data.
        if (len > kMaxDataLen) {
            ++m_counts.otherBytes;
            ++at;
            continue;
        }
        const std::size_t size = len + kFrameOverhead;
        if (left < size)
            break;
        if (frameSum(p, size - 1) != p[size - 1]) {
            // The head byte was noise after all; look again from the next one.
            ++m_counts.badSums;
            ++m_counts.otherBytes;
            ++at;
            continue;
        }
        // 0x1C is 28 data bytes; the nine channels take the first 18, at offsets 3 to 20.
        if (p[1] == kFunControl && len == 0x1C) {
            ++m_counts.controlFrames;
            ControlChannels channels{};
            for (std::size_t i = 0; i < channels.size(); ++i)
                channels[i] = readU16(p + 3 + 2 * i);
            m_last = channels;
        } else {
            ++m_counts.otherFrames;
        }
        at += size;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace torvex::sim
