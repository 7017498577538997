/*
 * Plays a capture back as if it were a port: records go from the file into a queue, and a released
 * time decides how much of that queue can be read. After construction only releaseUpTo refills the
 * queue, so a caller has to keep releasing to reach the end, even at an unchanged time. Sent
 * records are queued as lengths only, counted once and dropped.
 */
#include "capture/replay_source.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace torvex {

namespace {

// How far the source reads ahead of the replay. At the fastest pace a
// receive tick takes all of it (in batches, as from a port), so this is what
// the fastest pace carries in a tick: 25 MB/s, more than a tick decodes.
constexpr std::size_t kAheadBytes = 1024 * 1024;
// Sent records add nothing to the byte count, so a long run of them is bounded only by this limit.
constexpr std::size_t kAheadRecords = 4096;

} // namespace

// The reader keeps a reference to *m_file, so m_file has to stay declared before m_reader.
ReplaySource::ReplaySource(std::unique_ptr<ByteFile> file, const CaptureSummary& summary)
    : m_file(std::move(file)), m_reader(*m_file), m_totalBytes(summary.receivedBytes),
      m_durationUs(summary.lastTimeUs) {
    m_reader.trustRecords(summary.records);
    readAhead();
}

void ReplaySource::readAhead() {
    RecordView record;
    while (!m_readerDone && m_aheadBytes < kAheadBytes && m_ahead.size() < kAheadRecords) {
        if (!m_reader.next(record)) {
            m_readerDone = true;
            if (m_reader.status() == CaptureStatus::Unreadable)
                m_error = m_reader.systemError();
            break;
        }
        Ahead& entry = m_ahead.emplace_back();
        entry.timeUs = record.timeUs;
        entry.direction = record.direction;
        if (record.direction == Direction::Received) {
            // Copied because the view's bytes last only until the next call of next().
            entry.bytes.assign(record.bytes.begin(), record.bytes.end());
            m_aheadBytes += entry.bytes.size();
        } else {
            entry.sentLength = static_cast<std::uint32_t>(record.bytes.size());
        }
    }
}

void ReplaySource::releaseUpTo(std::uint64_t timeUs) {
    m_releasing = true;
    m_releasedUs = timeUs;
    readAhead();
    // Writes queued behind unread received bytes are counted here too; zeroing the length keeps
    // read() from counting them again.
    for (Ahead& entry : m_ahead) {
        if (!released(entry))
            break;
        m_sentBytes += entry.sentLength;
        entry.sentLength = 0;
    }
    // Without this, a capture ending in writes would not be finished() until another read().
    while (!m_ahead.empty() && m_ahead.front().direction == Direction::Sent &&
           m_ahead.front().sentLength == 0)
        m_ahead.pop_front();
}

std::int64_t ReplaySource::bytesWaiting() {
    std::int64_t waiting = 0;
    for (const Ahead& entry : m_ahead) {
        if (!released(entry))
            break;
        waiting += static_cast<std::int64_t>(entry.bytes.size() - entry.taken);
    }
    return waiting;
}

std::size_t ReplaySource::read(std::uint8_t* buffer, std::size_t count) {
    std::size_t copied = 0;
    while (copied < count && !m_ahead.empty() && released(m_ahead.front())) {
        Ahead& entry = m_ahead.front();
        if (entry.direction == Direction::Sent) {
            m_sentBytes += entry.sentLength;
            m_ahead.pop_front();
            continue;
        }
        const std::size_t n = std::min(count - copied, entry.bytes.size() - entry.taken);
        std::memcpy(buffer + copied, entry.bytes.data() + entry.taken, n);
        entry.taken += n;
        copied += n;
        m_readTimeUs = entry.timeUs;
        // The whole record stays in memory and in m_aheadBytes until its last byte is read.
        if (entry.taken == entry.bytes.size()) {
            m_aheadBytes -= entry.bytes.size();
            m_ahead.pop_front();
        }
    }
    m_readBytes += copied;
    return copied;
}

std::uint64_t ReplaySource::takeBytesSent() {
    return std::exchange(m_sentBytes, 0);
}

} // namespace torvex
