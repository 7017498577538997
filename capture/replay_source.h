#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "capture/capture_reader.h"
#include "link/byte_source.h"

namespace torvex {

// The receive tick's port during a replay: it holds what the capture received
// up to the time it has been released to, and hands it out as a port would.
class ReplaySource final : public ByteSource {
public:
    // The capture must outlive the source.
    explicit ReplaySource(const CaptureFile& capture);

    // The bytes of received records at or before this capture time are
    // waiting (a record partly read stays waiting whatever the time).
    void releaseUpTo(std::uint64_t timeUs);

    [[nodiscard]] bool isOpen() const override { return true; }
    [[nodiscard]] std::int64_t bytesWaiting() override;
    std::size_t read(std::uint8_t* buffer, std::size_t count) override;

    // Every received byte has been read.
    [[nodiscard]] bool finished() const { return m_readBytes == m_totalBytes; }
    [[nodiscard]] std::uint64_t totalBytes() const { return m_totalBytes; }
    [[nodiscard]] std::uint64_t readBytes() const { return m_readBytes; }
    // The capture time of the last byte read, 0 before the first.
    [[nodiscard]] std::uint64_t readTimeUs() const { return m_readTimeUs; }
    // The end of the capture: its last record of either direction.
    [[nodiscard]] std::uint64_t durationUs() const { return m_capture.durationUs(); }

private:
    const CaptureFile& m_capture;
    std::vector<const CaptureRecord*> m_received;
    std::vector<std::uint64_t> m_bytesBefore; // received bytes before each record, and in all
    std::size_t m_released = 0;               // records of m_received released
    std::size_t m_current = 0;                // the record being read
    std::size_t m_inCurrent = 0;              // bytes of it already read
    std::uint64_t m_totalBytes = 0;
    std::uint64_t m_readBytes = 0;
    std::uint64_t m_readTimeUs = 0;
};

} // namespace torvex
