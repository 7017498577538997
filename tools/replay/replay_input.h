#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "capture/byte_file.h"
#include "capture/capture_reader.h"

namespace torvex {

// A write the capture recorded, in the order the link saw it.
struct RecordedWrite {
    std::uint64_t timeUs = 0;
    std::vector<std::uint8_t> bytes;
};

// One read of the receive tick: its bytes and, from a capture file, the time
// at which the last of them was received, with the writes recorded before it.
struct ReplayTick {
    std::span<const std::uint8_t> bytes;
    std::optional<std::uint64_t> timeUs;
    std::vector<RecordedWrite> writes;
};

// What the replay decodes: a capture file (told by its header) or a raw dump
// of received bytes, read a tick at a time, so a file of any size takes a
// few megabytes at most.
class ReplayInput {
public:
    // Opens the file or, for "-", standard input, and reads as far as its
    // header; the reason when there is nothing to replay. Ticks are `batch`
    // bytes, or a capture's own batches when `recorded`.
    [[nodiscard]] std::optional<std::string> open(const std::string& path, std::size_t batch,
                                                  bool recorded);
    // Over a file already open (tests and the fuzzer read memory).
    [[nodiscard]] std::optional<std::string>
    open(std::unique_ptr<ByteFile> file, const std::string& name, std::size_t batch, bool recorded);

    [[nodiscard]] bool isCapture() const { return m_isCapture; }

    // The next tick; false at the end. The bytes stay valid until the next call.
    [[nodiscard]] bool next(ReplayTick& tick);

    // After the last tick: the file could not be read to its end (the reason),
    // or the capture ended early (a notice for the operator: a cut, or damage).
    [[nodiscard]] const std::optional<std::string>& failure() const { return m_failure; }
    [[nodiscard]] const std::string& notice() const { return m_notice; }
    [[nodiscard]] bool damaged() const { return m_damaged; }
    [[nodiscard]] std::uint64_t records() const { return m_records; }

private:
    bool nextFromDump(ReplayTick& tick);
    bool nextFromCapture(ReplayTick& tick);
    void finishCapture();

    std::unique_ptr<ByteFile> m_file;
    std::unique_ptr<CaptureReader> m_reader;
    std::string m_name;
    std::size_t m_batch = 2000;
    bool m_recorded = false;
    bool m_isCapture = false;
    bool m_ended = false;
    std::vector<std::uint8_t> m_tick;
    std::vector<std::uint8_t> m_dumpHead; // a dump's first bytes, read while looking for a header
    std::size_t m_dumpHeadTaken = 0;
    std::vector<std::uint8_t> m_pending; // received bytes read from the capture, not yet in a tick
    std::uint64_t m_pendingTimeUs = 0;
    std::vector<RecordedWrite> m_writes;
    std::uint64_t m_records = 0;
    std::uint64_t m_lastTimeUs = 0;
    std::optional<std::string> m_failure;
    std::string m_notice;
    bool m_damaged = false;
};

} // namespace torvex
