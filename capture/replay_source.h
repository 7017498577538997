#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "capture/byte_file.h"
#include "capture/capture_reader.h"
#include "capture/capture_scan.h"
#include "link/byte_source.h"

namespace torvex {

// The receive tick's port during a replay: it reads the capture a little
// ahead of the replay (a megabyte at most, however large the
// file) and hands out what the capture received up to the time it has been
// released to, as a port would. The writes recorded up to that time are
// counted as the port counts what it sent.
class ReplaySource final : public ByteSource {
public:
    // Replays the records that a scan of the same file found replayable.
    ReplaySource(std::unique_ptr<ByteFile> file, const CaptureSummary& summary);

    // The bytes of received records at or before this capture time are
    // waiting (a record partly read stays waiting whatever the time).
    void releaseUpTo(std::uint64_t timeUs);

    [[nodiscard]] bool isOpen() const override { return true; }
    [[nodiscard]] std::int64_t bytesWaiting() override;
    std::size_t read(std::uint8_t* buffer, std::size_t count) override;

    // The recorded writes released since the last call, in bytes.
    [[nodiscard]] std::uint64_t takeBytesSent();

    // Every record has been passed and every received byte read; after a
    // failed read, every byte read before it.
    [[nodiscard]] bool finished() const { return m_readerDone && m_ahead.empty(); }
    // The file could not be read on: the replay ends with errorText().
    [[nodiscard]] bool failed() const { return !m_error.empty(); }
    [[nodiscard]] const std::string& errorText() const { return m_error; }

    [[nodiscard]] std::uint64_t totalBytes() const { return m_totalBytes; }
    [[nodiscard]] std::uint64_t readBytes() const { return m_readBytes; }
    // The capture time of the last byte read, 0 before the first.
    [[nodiscard]] std::uint64_t readTimeUs() const { return m_readTimeUs; }
    // The end of what is replayed: its last record of either direction.
    [[nodiscard]] std::uint64_t durationUs() const { return m_durationUs; }

private:
    struct Ahead {
        std::uint64_t timeUs = 0;
        Direction direction = Direction::Received;
        std::vector<std::uint8_t> bytes; // a received record's bytes
        std::size_t taken = 0;           // of them already read
        std::uint32_t sentLength = 0;    // a write's length until it is counted
    };
    void readAhead();
    [[nodiscard]] bool released(const Ahead& entry) const {
        return entry.taken > 0 || (m_releasing && entry.timeUs <= m_releasedUs);
    }

    std::unique_ptr<ByteFile> m_file;
    CaptureReader m_reader;
    std::deque<Ahead> m_ahead;
    std::size_t m_aheadBytes = 0;
    bool m_readerDone = false;
    bool m_releasing = false; // nothing is released before the first release
    std::uint64_t m_releasedUs = 0;
    std::uint64_t m_sentBytes = 0;
    std::uint64_t m_totalBytes = 0;
    std::uint64_t m_readBytes = 0;
    std::uint64_t m_readTimeUs = 0;
    std::uint64_t m_durationUs = 0;
    std::string m_error;
};

} // namespace torvex
