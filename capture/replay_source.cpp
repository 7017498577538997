#include "capture/replay_source.h"

#include <algorithm>
#include <cstring>

namespace torvex {

ReplaySource::ReplaySource(const CaptureFile& capture) : m_capture(capture) {
    for (const CaptureRecord& record : capture.records) {
        if (record.direction == Direction::Received) {
            m_received.push_back(&record);
            m_bytesBefore.push_back(m_totalBytes);
            m_totalBytes += record.length;
        }
    }
    m_bytesBefore.push_back(m_totalBytes);
}

void ReplaySource::releaseUpTo(std::uint64_t timeUs) {
    const auto end = std::upper_bound(
        m_received.begin(), m_received.end(), timeUs,
        [](std::uint64_t t, const CaptureRecord* record) { return t < record->timeUs; });
    const std::size_t started = m_current + (m_inCurrent > 0 ? 1 : 0);
    m_released = std::max(static_cast<std::size_t>(end - m_received.begin()), started);
}

std::int64_t ReplaySource::bytesWaiting() {
    return static_cast<std::int64_t>(m_bytesBefore[m_released] - m_readBytes);
}

std::size_t ReplaySource::read(std::uint8_t* buffer, std::size_t count) {
    std::size_t copied = 0;
    while (copied < count && m_current < m_released) {
        const CaptureRecord& record = *m_received[m_current];
        const std::size_t n = std::min<std::size_t>(count - copied, record.length - m_inCurrent);
        std::memcpy(buffer + copied, m_capture.bytes.data() + record.offset + m_inCurrent, n);
        copied += n;
        m_inCurrent += n;
        m_readTimeUs = record.timeUs;
        if (m_inCurrent == record.length) {
            ++m_current;
            m_inCurrent = 0;
        }
    }
    m_readBytes += copied;
    return copied;
}

} // namespace torvex
