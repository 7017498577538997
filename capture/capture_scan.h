#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "capture/byte_file.h"
#include "capture/capture_reader.h"

namespace torvex {

// What a reading of a whole capture found, without keeping its records.
struct CaptureSummary {
    CaptureStatus status = CaptureStatus::Foreign;
    CaptureHeader header;
    std::uint64_t records = 0; // that can be replayed: all of them, or those before a cut or damage
    std::uint64_t receivedBytes = 0;
    std::uint64_t sentBytes = 0;
    std::uint64_t lastTimeUs = 0;    // of the last record that can be replayed
    std::uint64_t problemOffset = 0; // where a cut or damage begins, or the read failed
    std::string systemError;         // for Unreadable
    bool cancelled = false;

    // Every record, or those before a cut at the end, can be replayed.
    [[nodiscard]] bool whole() const {
        return status == CaptureStatus::Complete || status == CaptureStatus::Cut;
    }
    // Damage inside, with records before it that can be replayed.
    [[nodiscard]] bool damagedAfterRecords() const {
        return status == CaptureStatus::Damaged && records > 0;
    }
};

// Reads the file once, through; `progress` is told how many bytes were read
// now and then, and stops the reading when it answers false.
[[nodiscard]] CaptureSummary
scanCapture(ByteFile& file, const std::function<bool(std::uint64_t bytesRead)>& progress = {});

} // namespace torvex
