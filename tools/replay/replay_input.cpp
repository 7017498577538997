/*
 * Feeds the replay with ticks of received bytes from either a capture or a raw dump. open() tries
 * the capture header first and so settles which of the two paths next() takes until the end. Both
 * paths copy a tick's bytes into m_tick and hand out a view of it. The capture path also queues
 * received bytes that do not fit the tick, and gathers sent records as writes for it. Failure and
 * notice are set while reading, so they are complete once next() has returned false.
 */
#include "tools/replay/replay_input.h"

#include <algorithm>
#include <cstdio>

namespace torvex {

namespace {

std::string secondsText(std::uint64_t us) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(us) / 1e6);
    return text;
}

} // namespace

std::optional<std::string> ReplayInput::open(const std::string& path, std::size_t batch,
                                             bool recorded) {
    if (path == "-")
        return open(standardInput(), "standard input", batch, recorded);
    std::string error;
    auto file = openByteFile(path, error);
    if (!file)
        return "cannot read " + path + ": " + error;
    return open(std::move(file), path, batch, recorded);
}

std::optional<std::string> ReplayInput::open(std::unique_ptr<ByteFile> file,
                                             const std::string& name, std::size_t batch,
                                             bool recorded) {
    m_file = std::move(file);
    m_name = name;
    // A batch of 0 would make the first tick empty, which next() reports as the end of the input.
    m_batch = std::max<std::size_t>(batch, 1);
    m_recorded = recorded;
    m_reader = std::make_unique<CaptureReader>(*m_file);
    if (m_reader->readHeader()) {
        m_isCapture = true;
        return std::nullopt;
    }
    switch (m_reader->status()) {
    case CaptureStatus::Foreign:
        // Bytes already taken from the file cannot be read again, so they are copied out before
        // the reader that holds them is destroyed.
        m_dumpHead.assign(m_reader->unread().begin(), m_reader->unread().end());
        m_reader.reset();
        return std::nullopt;
    case CaptureStatus::Empty:
        return name + ": the file is empty, there is nothing to replay";
    case CaptureStatus::Unreadable:
        return "cannot read " + name + ": " + m_reader->systemError();
    case CaptureStatus::NewVersion:
        return name + ": a capture of a later format version";
    default:
        return name + ": a damaged capture header (at byte " +
               std::to_string(m_reader->problemOffset()) + ")";
    }
}

bool ReplayInput::next(ReplayTick& tick) {
    tick = {};
    if (m_ended)
        return false;
    return m_isCapture ? nextFromCapture(tick) : nextFromDump(tick);
}

bool ReplayInput::nextFromDump(ReplayTick& tick) {
    m_tick.resize(m_batch);
    // What was read to look for a header begins the dump.
    std::size_t got = std::min(m_dumpHead.size() - m_dumpHeadTaken, m_batch);
    std::copy_n(m_dumpHead.begin() + static_cast<std::ptrdiff_t>(m_dumpHeadTaken), got,
                m_tick.begin());
    m_dumpHeadTaken += got;
    // A read may return less than asked for, so the tick is filled by repeated reads until it is
    // full or a read of 0 bytes marks the end. With a batch of 2000, a 4500-byte dump gives ticks
    // of 2000, 2000 and 500.
    while (got < m_batch) {
        const auto n = m_file->read(m_tick.data() + got, m_batch - got);
        if (!n) {
            m_failure = "cannot read " + m_name + ": " + m_file->error();
            m_ended = true;
            return false;
        }
        if (*n == 0) {
            m_ended = true;
            break;
        }
        got += *n;
    }
    tick.bytes = {m_tick.data(), got};
    return got > 0;
}

bool ReplayInput::nextFromCapture(ReplayTick& tick) {
    RecordView record;
    bool more = true;
    // In recorded mode one pending byte is enough, as a single received record makes up the tick.
    const std::size_t wanted = m_recorded ? 1 : m_batch;
    while (m_pending.size() < wanted || (m_recorded && m_pending.empty())) {
        if (!m_reader->next(record)) {
            more = false;
            break;
        }
        ++m_records;
        m_lastTimeUs = record.timeUs;
        // Sent records add nothing to the batch size; they wait in m_writes and leave with the
        // tick being filled.
        if (record.direction == Direction::Sent) {
            m_writes.push_back({record.timeUs, {record.bytes.begin(), record.bytes.end()}});
            continue;
        }
        m_pending.insert(m_pending.end(), record.bytes.begin(), record.bytes.end());
        // With a batch of 2000, a record of 5000 bytes gives its time to two ticks; the third
        // joins its last 1000 bytes with later records and takes the time of the last one read.
        m_pendingTimeUs = record.timeUs;
        if (m_recorded)
            break;
    }
    // The reader runs out only while less than a full batch is pending, so this tick takes the
    // whole rest and the input ends with it.
    if (!more)
        finishCapture();
    if (m_failure)
        return false;
    const std::size_t n = m_recorded ? m_pending.size() : std::min(m_batch, m_pending.size());
    // A tick that takes only part of a record ends with a byte of that record.
    m_tick.assign(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(n));
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(n));
    tick.bytes = m_tick;
    tick.timeUs = m_pendingTimeUs;
    // A moved-from vector has no guaranteed content, hence the clear() before the next tick
    // collects its writes.
    tick.writes = std::move(m_writes);
    m_writes.clear();
    if (!more && m_pending.empty())
        m_ended = true;
    // Writes recorded after the last received byte still need a tick, so one without bytes is not
    // yet the end.
    return !tick.bytes.empty() || !tick.writes.empty();
}

// Sorts the reader's final status into a failure, which discards the pending tick, or a notice,
// which lets that tick through. Any other status leaves both empty.
void ReplayInput::finishCapture() {
    const std::string offset = std::to_string(m_reader->problemOffset());
    const std::string replayed =
        secondsText(m_lastTimeUs) + " (" + std::to_string(m_records) + " records)";
    switch (m_reader->status()) {
    case CaptureStatus::Unreadable:
        m_failure = "cannot read " + m_name + ": " + m_reader->systemError();
        break;
    case CaptureStatus::Cut:
        m_notice = m_name + ": the capture ends inside a record at byte " + offset +
                   "; replayed what comes before it: " + replayed;
        break;
    case CaptureStatus::Damaged:
        m_damaged = true;
        m_notice = m_name + ": the capture is damaged from byte " + offset +
                   " on; replayed what comes before it: " + replayed;
        break;
    default:
        break;
    }
}

} // namespace torvex
