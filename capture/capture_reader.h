#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "capture/byte_file.h"
#include "capture/capture_format.h"

namespace torvex {

enum class CaptureStatus {
    Complete,
    Cut,        // the last record runs past the end: every record before it is there
    Empty,      // a file of no bytes
    Foreign,    // not a capture file (a raw byte dump, say)
    Damaged,    // bytes that cannot be records while more follow; the records before replay
    NewVersion, // written by a later version of the format
    Unreadable, // the system could not read the file
};

// One record as the reader hands it out: its bytes stay valid until the next one.
struct RecordView {
    std::uint64_t timeUs = 0;
    Direction direction = Direction::Received; // seen from the ground station
    std::uint64_t fileOffset = 0;              // of the record's head
    std::span<const std::uint8_t> bytes;
};

// Reads a capture file record by record through a buffer of a few hundred
// kilobytes, however large the file. The header is checked before anything
// else is read. A record is handed out only once the head after it makes
// sense, so damage never reaches a replay: when a head cannot be right while
// more bytes follow, the record before it is left out too unless the head
// itself is plainly the damaged one (a wrong length in the record before is
// the likelier cause of a head that makes no sense).
class CaptureReader {
public:
    explicit CaptureReader(ByteFile& file) : m_file(file) {}

    // False when the file is no capture that can be read; status() says why.
    [[nodiscard]] bool readHeader();
    [[nodiscard]] const CaptureHeader& header() const { return m_header; }

    // The next record; false at the end of what can be replayed, and
    // status() says why it ended there.
    [[nodiscard]] bool next(RecordView& record);

    // The first `count` records were checked by an earlier reading of the
    // same file: they are handed out without looking past them, and the
    // reading ends after them.
    void trustRecords(std::uint64_t count) {
        m_trusted = true;
        m_left = count;
    }

    // Told how many bytes were read now and then (every megabyte); an answer
    // of false stops the reading, which ends as cancelled().
    void setProgress(std::function<bool(std::uint64_t bytesRead)> progress) {
        m_progress = std::move(progress);
    }
    [[nodiscard]] bool cancelled() const { return m_cancelled; }

    [[nodiscard]] CaptureStatus status() const { return m_status; }
    // Where the cut or the damage begins, or where the read failed.
    [[nodiscard]] std::uint64_t problemOffset() const { return m_problemOffset; }
    [[nodiscard]] const std::string& systemError() const { return m_systemError; }
    // The bytes read from the file and not taken as header or records: for a
    // file that is no capture, all it has read of it.
    [[nodiscard]] std::span<const std::uint8_t> unread() const { return {at(0), buffered()}; }
    // Bytes read from the file so far.
    [[nodiscard]] std::uint64_t bytesRead() const { return m_bytesRead; }

private:
    struct Head {
        std::uint64_t timeUs = 0;
        std::uint8_t direction = 0;
        std::uint32_t length = 0;
    };
    enum class Fill { Enough, End, Failed };

    Fill fill(std::size_t need);
    [[nodiscard]] std::size_t buffered() const { return m_end - m_begin; }
    [[nodiscard]] const std::uint8_t* at(std::size_t ahead) const {
        return m_buffer.data() + m_begin + ahead;
    }
    [[nodiscard]] Head headAt(std::size_t ahead) const;
    [[nodiscard]] bool directionKnown(const Head& head) const;
    [[nodiscard]] bool timeFits(const Head& head, std::uint64_t after) const;
    [[nodiscard]] static bool lengthFits(const Head& head);
    void consume(std::size_t count);
    bool stop(CaptureStatus status, std::uint64_t offset);
    bool failRead();
    // The bytes from `ahead` on to the end of the file are all zero.
    [[nodiscard]] bool zeroTail(std::size_t ahead);
    // Whole records follow inside the bytes of a record that runs past the
    // end of the file: its length is wrong, and the file is damaged, not cut.
    [[nodiscard]] bool recordsFollow(std::uint64_t timeUs) const;
    // Where reading ends at a head that makes no sense at the start of the buffer.
    bool stopAtNonsense();

    ByteFile& m_file;
    CaptureHeader m_header;
    std::vector<std::uint8_t> m_buffer;
    std::vector<std::uint8_t> m_held; // the last record while the file's tail is looked through
    std::size_t m_begin = 0;          // unread bytes are m_buffer[m_begin, m_end)
    std::size_t m_end = 0;
    std::uint64_t m_offset = 0; // file offset of m_buffer[m_begin]
    std::uint64_t m_bytesRead = 0;
    std::uint64_t m_lastTimeUs = 0;
    std::size_t m_handedOut = 0; // bytes of the last record handed out, consumed on the next call
    bool m_headerRead = false;
    bool m_done = false;
    bool m_trusted = false;
    std::uint64_t m_left = 0;
    std::function<bool(std::uint64_t)> m_progress;
    std::uint64_t m_toldAt = 0;
    bool m_cancelled = false;
    CaptureStatus m_status = CaptureStatus::Complete;
    std::uint64_t m_problemOffset = 0;
    std::string m_systemError;
};

// A whole capture in memory: for small files, tests and the fuzzer.
struct CaptureRecord {
    std::uint64_t timeUs = 0;
    Direction direction = Direction::Received;
    std::size_t offset = 0; // of the bytes in CaptureFile::bytes
    std::uint32_t length = 0;
    std::uint64_t fileOffset = 0; // of the record's head in the file
};

struct CaptureFile {
    CaptureStatus status = CaptureStatus::Foreign;
    CaptureHeader header;
    std::vector<std::uint8_t> bytes; // the records' bytes, end to end
    std::vector<CaptureRecord> records;
    std::uint64_t problemOffset = 0; // where a cut or damage begins
    std::string systemError;         // for Unreadable

    // The file opens as a whole, or up to a cut at its end.
    [[nodiscard]] bool usable() const {
        return status == CaptureStatus::Complete || status == CaptureStatus::Cut;
    }
    [[nodiscard]] std::span<const std::uint8_t> recordBytes(const CaptureRecord& r) const {
        return {bytes.data() + r.offset, r.length};
    }
    // The time of the last record, 0 without records.
    [[nodiscard]] std::uint64_t durationUs() const {
        return records.empty() ? 0 : records.back().timeUs;
    }
};

// True when the bytes begin like a capture file (or a cut-off start of one).
[[nodiscard]] bool looksLikeCapture(std::span<const std::uint8_t> bytes);

// Takes any bytes apart; never throws on what it finds.
[[nodiscard]] CaptureFile readCapture(ByteFile& file);
[[nodiscard]] CaptureFile parseCapture(std::span<const std::uint8_t> bytes);
[[nodiscard]] CaptureFile readCaptureFile(const std::filesystem::path& path);

} // namespace torvex
