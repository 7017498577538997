#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "capture/capture_format.h"

namespace torvex {

struct CaptureRecord {
    std::uint64_t timeUs = 0;
    Direction direction = Direction::Received;
    std::size_t offset = 0; // of the bytes in CaptureFile::bytes
    std::uint32_t length = 0;
};

enum class CaptureStatus {
    Complete,
    Cut,        // ends inside a record: every record before it is there
    Foreign,    // not a capture file (a raw byte dump, say)
    Damaged,    // a capture whose header or records do not hold together
    NewVersion, // written by a later version of the format
    Unreadable, // the file could not be read at all
};

struct CaptureFile {
    CaptureStatus status = CaptureStatus::Foreign;
    CaptureHeader header;
    std::vector<std::uint8_t> bytes; // the whole file
    std::vector<CaptureRecord> records;
    std::size_t problemOffset = 0; // where a cut or damage begins
    std::string systemError;       // for Unreadable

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
[[nodiscard]] CaptureFile parseCapture(std::vector<std::uint8_t> bytes);
[[nodiscard]] CaptureFile readCaptureFile(const std::filesystem::path& path);

} // namespace torvex
