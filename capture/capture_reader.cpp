/*
 * Takes a capture apart through a sliding buffer: fill() brings bytes in, at() looks at them and
 * consume() moves past them. next() reads the header if that has not been done, releases the
 * record of the call before, then checks a record's head, its body and, unless records are
 * trusted, the head that follows. An ending leaves a status, after which next() keeps returning
 * false. readCapture drives this loop and copies the records into memory; parseCapture and
 * readCaptureFile only choose the source.
 */
#include "capture/capture_reader.h"

#include <algorithm>
#include <cstring>

namespace torvex {

namespace {

using capture_bytes::getLe;

// Bytes asked of the file at a time; a record may need more, up to its longest.
constexpr std::size_t kReadPiece = 64 * 1024;
// How often, in bytes read, the progress is told.
constexpr std::uint64_t kProgressStep = 1024 * 1024;

constexpr std::uint64_t kVersionOffset = 8;
constexpr std::uint64_t kSettingsLengthOffset = 10;
constexpr std::uint64_t kRecordingEndOffset = kCaptureHeaderFixedSizeV1;

// What a controller received is what the ground station sent, so its 1 becomes Sent and its 2
// becomes Received. The byte must have passed directionKnown() first.
Direction asSeenFromTheGroundStation(std::uint8_t direction, CaptureEnd recordedBy) {
    const auto written = static_cast<Direction>(direction);
    if (recordedBy == CaptureEnd::GroundStation)
        return written;
    return written == Direction::Received ? Direction::Sent : Direction::Received;
}

} // namespace

// Makes at least `need` bytes readable from at(0), or says why not; on End and Failed whatever did
// arrive stays buffered. It can move or reallocate the buffer, so pointers from at() and spans
// handed out must not be used after a call.
CaptureReader::Fill CaptureReader::fill(std::size_t need) {
    if (buffered() >= need)
        return Fill::Enough;
    if (m_begin > 0) {
        // m_offset stays as it is: the byte at m_begin moves in memory, but its place in the file
        // does not change.
        std::memmove(m_buffer.data(), at(0), buffered());
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_buffer.size() < std::max(need, kReadPiece))
        m_buffer.resize(std::max(need, kReadPiece));
    while (m_end < need) {
        // m_end is below `need` and the buffer holds at least `need`, so the room is never 0; a
        // read of 0 bytes would look like the end of the file.
        const std::size_t room = std::min(m_buffer.size() - m_end, kReadPiece);
        const auto got = m_file.read(m_buffer.data() + m_end, room);
        if (!got)
            return Fill::Failed;
        if (*got == 0)
            return Fill::End;
        m_end += *got;
        m_bytesRead += *got;
        if (m_progress && m_bytesRead - m_toldAt >= kProgressStep) {
            m_toldAt = m_bytesRead;
            if (!m_progress(m_bytesRead)) {
                m_cancelled = true;
                m_systemError = "cancelled";
                return Fill::Failed;
            }
        }
    }
    return Fill::Enough;
}

void CaptureReader::consume(std::size_t count) {
    m_begin += count;
    m_offset += count;
}

bool CaptureReader::stop(CaptureStatus status, std::uint64_t offset) {
    m_status = status;
    m_problemOffset = offset;
    m_done = true;
    return false;
}

bool CaptureReader::failRead() {
    // A cancelled reading also ends as Unreadable, but keeps the text that fill() set.
    if (!m_cancelled)
        m_systemError = m_file.error();
    return stop(CaptureStatus::Unreadable, m_offset + buffered());
}

bool CaptureReader::readHeader() {
    // Set first, so that a header that failed is not read again by the next call.
    m_headerRead = true;
    const Fill magic = fill(kCaptureMagic.size());
    if (magic == Fill::Failed)
        return failRead();
    if (buffered() == 0)
        return stop(CaptureStatus::Empty, 0);
    if (!looksLikeCapture({at(0), buffered()}))
        return stop(CaptureStatus::Foreign, 0);
    if (magic == Fill::End)
        return stop(CaptureStatus::Damaged, buffered());

    // Both versions share these 20 bytes. Asking for the 22 of version 2 at once would call a
    // version 1 file of exactly 20 bytes, with no settings text and no records, damaged.
    const Fill fixed = fill(kCaptureHeaderFixedSizeV1);
    if (fixed == Fill::Failed)
        return failRead();
    if (fixed == Fill::End)
        return stop(CaptureStatus::Damaged, buffered());
    const auto version = static_cast<std::uint16_t>(getLe(at(kVersionOffset), 2));
    if (version < kCaptureFirstVersion)
        return stop(CaptureStatus::Damaged, kVersionOffset);
    if (version > kCaptureVersion)
        return stop(CaptureStatus::NewVersion, kVersionOffset);
    const std::size_t fixedSize =
        version == kCaptureFirstVersion ? kCaptureHeaderFixedSizeV1 : kCaptureHeaderFixedSize;
    const std::size_t textSize = getLe(at(kSettingsLengthOffset), 2);
    m_header.startUnixUs = getLe(at(12), 8);

    const Fill whole = fill(fixedSize + textSize);
    if (whole == Fill::Failed)
        return failRead();
    if (buffered() < fixedSize)
        return stop(CaptureStatus::Damaged, buffered());
    if (fixedSize == kCaptureHeaderFixedSize) {
        const auto end = static_cast<std::uint16_t>(getLe(at(kRecordingEndOffset), 2));
        if (end != static_cast<std::uint16_t>(CaptureEnd::GroundStation) &&
            end != static_cast<std::uint16_t>(CaptureEnd::Controller))
            return stop(CaptureStatus::Damaged, kRecordingEndOffset);
        m_header.recordedBy = static_cast<CaptureEnd>(end);
    }
    // The length is what is wrong, not the end of the file.
    if (whole == Fill::End)
        return stop(CaptureStatus::Damaged, kSettingsLengthOffset);
    m_header.settingsText.assign(reinterpret_cast<const char*>(at(fixedSize)), textSize);
    consume(fixedSize + textSize);
    return true;
}

CaptureReader::Head CaptureReader::headAt(std::size_t ahead) const {
    return {getLe(at(ahead), 8), *at(ahead + 8),
            static_cast<std::uint32_t>(getLe(at(ahead + 9), 4))};
}

bool CaptureReader::directionKnown(const Head& head) const {
    return head.direction == static_cast<std::uint8_t>(Direction::Received) ||
           head.direction == static_cast<std::uint8_t>(Direction::Sent);
}

bool CaptureReader::timeFits(const Head& head, std::uint64_t after) const {
    // The first test also guards the subtraction, which would wrap round for an earlier time.
    // Equal times pass.
    return head.timeUs >= after && head.timeUs - after <= kCaptureMaxGapUs;
}

bool CaptureReader::lengthFits(const Head& head) {
    return head.length > 0 && head.length <= kCaptureMaxRecordLength;
}

// Uses up the bytes it looks at, so the caller first saves any offset or record it still needs.
// False means either a byte that is not zero or a failed read; the status Unreadable tells them
// apart.
bool CaptureReader::zeroTail(std::size_t ahead) {
    for (;;) {
        if (!std::all_of(at(ahead), at(buffered()), [](std::uint8_t b) { return b == 0; }))
            return false;
        consume(buffered()); // nothing here is handed out any more
        ahead = 0;
        const Fill more = fill(1);
        if (more == Fill::Failed) {
            failRead();
            return false;
        }
        if (more == Fill::End)
            return true;
    }
}

// Tries every byte after the head as the start of a record, because a wrong length hides where the
// next one begins. A start counts when two fitting heads follow each other, or when one record
// ends exactly at the end of the file; one fitting head alone could be chance. If a body of 20
// bytes claims 5000, the next head is found at 13 + 20 = 33.
bool CaptureReader::recordsFollow(std::uint64_t timeUs) const {
    for (std::size_t start = kCaptureRecordHeadSize; start + kCaptureRecordHeadSize <= buffered();
         ++start) {
        std::uint64_t after = timeUs;
        std::size_t at = start;
        int heads = 0;
        while (at + kCaptureRecordHeadSize <= buffered()) {
            const Head head = headAt(at);
            if (!directionKnown(head) || !timeFits(head, after) || !lengthFits(head))
                break;
            ++heads;
            after = head.timeUs;
            at += kCaptureRecordHeadSize + head.length;
            if (at == buffered() || heads >= 2)
                return true;
        }
    }
    return false;
}

bool CaptureReader::stopAtNonsense() {
    const std::uint64_t nonsenseAt = m_offset;
    // Some file systems leave zeros where a crash cut the last write.
    if (zeroTail(0))
        return stop(CaptureStatus::Cut, nonsenseAt);
    // zeroTail() has already stored the failed read; another stop() would overwrite it.
    if (m_status == CaptureStatus::Unreadable)
        return false;
    return stop(CaptureStatus::Damaged, nonsenseAt);
}

bool CaptureReader::next(RecordView& record) {
    if (!m_headerRead && !readHeader())
        return false;
    consume(m_handedOut);
    m_handedOut = 0;
    if (m_done)
        return false;
    // Ends without stop(), so the status keeps the Complete it began with, even if the file goes
    // on.
    if (m_trusted && m_left == 0) {
        m_done = true;
        return false;
    }

    const Fill headFill = fill(kCaptureRecordHeadSize);
    if (headFill == Fill::Failed)
        return failRead();
    // Nothing left is a regular end; 1 to 12 bytes are a head cut short.
    if (headFill == Fill::End)
        return buffered() == 0 ? stop(CaptureStatus::Complete, m_offset)
                               : stop(CaptureStatus::Cut, m_offset);
    const Head head = headAt(0);
    // Only the first record, or the one after trusted records, is looked at
    // here: the head of any other was looked at before the record before it
    // went out.
    if (!directionKnown(head) || !timeFits(head, m_lastTimeUs) || !lengthFits(head))
        return stopAtNonsense();
    const std::size_t size = kCaptureRecordHeadSize + head.length;
    const Fill bodyFill = fill(size);
    if (bodyFill == Fill::Failed)
        return failRead();
    if (bodyFill == Fill::End)
        return stop(recordsFollow(head.timeUs) ? CaptureStatus::Damaged : CaptureStatus::Cut,
                    m_offset);
    const Direction direction = asSeenFromTheGroundStation(head.direction, m_header.recordedBy);
    const std::uint64_t recordAt = m_offset;
    m_lastTimeUs = head.timeUs;

    if (m_trusted) {
        --m_left;
    } else {
        // With fewer than 13 bytes after it the record still goes out, and the next call judges
        // what is left.
        const Fill nextFill = fill(size + kCaptureRecordHeadSize);
        if (nextFill == Fill::Failed)
            return failRead();
        const Head after = nextFill == Fill::Enough ? headAt(size) : Head{};
        // If a body of 100 bytes claims 90, the next head is looked for ten bytes too early, amid
        // data. Its direction or time then seldom fits, and the doubt falls on the record in hand,
        // which is held back.
        const bool directionAndTime = directionKnown(after) && timeFits(after, head.timeUs);
        if (nextFill == Fill::Enough && !(directionAndTime && lengthFits(after))) {
            // The rest of the file is looked through (a zero tail is a cut),
            // so the record is kept aside first.
            m_held.assign(at(kCaptureRecordHeadSize), at(size));
            consume(size);
            const std::uint64_t afterAt = m_offset;
            const bool cut = zeroTail(0);
            if (m_status == CaptureStatus::Unreadable)
                return false;
            // A head whose direction and time fit and whose length alone is
            // wrong is the damage itself, and the record before it stands;
            // otherwise a wrong length in that record is the likelier cause.
            if (!cut && !directionAndTime)
                return stop(CaptureStatus::Damaged, recordAt);
            // m_handedOut stays 0 here because the record's bytes are already consumed; the next
            // call finds m_done set and ends.
            stop(cut ? CaptureStatus::Cut : CaptureStatus::Damaged, afterAt);
            record = {head.timeUs, direction, recordAt, m_held};
            return true;
        }
    }
    m_handedOut = size;
    record = {head.timeUs, direction, recordAt, {at(kCaptureRecordHeadSize), head.length}};
    return true;
}

bool looksLikeCapture(std::span<const std::uint8_t> bytes) {
    const std::size_t n = std::min(bytes.size(), kCaptureMagic.size());
    return n > 0 && std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n),
                               kCaptureMagic.begin());
}

CaptureFile readCapture(ByteFile& file) {
    CaptureFile capture;
    CaptureReader reader(file);
    RecordView record;
    while (reader.next(record)) {
        // The size before the insert is the record's offset: bodies of 5 and 7 bytes get 0 and 5.
        // An offset stays right when the vector reallocates, which a pointer would not.
        capture.records.push_back({record.timeUs, record.direction, capture.bytes.size(),
                                   static_cast<std::uint32_t>(record.bytes.size()),
                                   record.fileOffset});
        capture.bytes.insert(capture.bytes.end(), record.bytes.begin(), record.bytes.end());
    }
    capture.status = reader.status();
    capture.header = reader.header();
    capture.problemOffset = reader.problemOffset();
    capture.systemError = reader.systemError();
    // A failed read gives no records at all, while a damaged file keeps those handed out before
    // the damage.
    if (capture.status == CaptureStatus::Unreadable) {
        capture.records.clear();
        capture.bytes.clear();
    }
    return capture;
}

CaptureFile parseCapture(std::span<const std::uint8_t> bytes) {
    MemoryByteFile file(bytes);
    return readCapture(file);
}

CaptureFile readCaptureFile(const std::filesystem::path& path) {
    std::string error;
    const auto file = openByteFile(path, error);
    if (!file) {
        CaptureFile capture;
        capture.status = CaptureStatus::Unreadable;
        capture.systemError = error;
        return capture;
    }
    return readCapture(*file);
}

} // namespace torvex
