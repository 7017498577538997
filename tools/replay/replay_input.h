#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "capture/capture_reader.h"

namespace torvex {

// One read of the receive tick: its bytes and, from a capture file, the time
// at which the last of them was received.
struct ReplayTick {
    std::span<const std::uint8_t> bytes;
    std::optional<std::uint64_t> timeUs;
};

// What the replay decodes: a capture file (told by its header) or a raw dump
// of received bytes.
class ReplayInput {
public:
    // Reads the file or, for "-", standard input; the reason on failure.
    [[nodiscard]] std::optional<std::string> load(const std::string& path);

    [[nodiscard]] bool isCapture() const { return m_isCapture; }
    // Set when a capture ends inside a record: the notice for the operator.
    [[nodiscard]] const std::string& notice() const { return m_notice; }

    // The received bytes in ticks of `batch` bytes, or one per recorded batch.
    [[nodiscard]] std::vector<ReplayTick> ticks(std::size_t batch, bool recorded) const;

private:
    bool m_isCapture = false;
    std::string m_notice;
    CaptureFile m_capture;                     // its bytes are the raw dump's too
    std::vector<std::uint8_t> m_received;      // a capture's received bytes, end to end
    std::vector<std::uint64_t> m_receivedEnds; // where each received record ends in them
};

} // namespace torvex
