#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "capture/capture_writer.h"
#include "serial/link_tap.h"
#include "ui/capture/steady_micros.h"

namespace torvex {

// Records the link into a capture file while it is switched on: every batch
// the receive tick took and every write the port accepted, with its time.
// Appending only copies; the file is written once a tick by flush().
class LinkRecorder final : public LinkTap {
public:
    explicit LinkRecorder(MicrosClock clock = steadyMicros) : m_clock(std::move(clock)) {}

    // Starts a new file; false with the system's reason when it cannot be made.
    [[nodiscard]] bool start(const std::filesystem::path& path, const std::string& settingsText,
                             std::string& error);
    // Ends the recording; false (with errorText()) when the last bytes could not be written.
    bool stop();
    // Writes what the tick gathered. On a failure the recording stops and
    // errorText() says why.
    [[nodiscard]] bool flush();

    [[nodiscard]] bool recording() const { return m_writer != nullptr; }
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    [[nodiscard]] std::uint64_t size() const { return m_writer ? m_writer->size() : m_lastSize; }
    [[nodiscard]] const std::string& errorText() const { return m_error; }

    void received(std::span<const std::uint8_t> bytes) override;
    void sent(std::span<const std::uint8_t> bytes) override;

private:
    void append(Direction direction, std::span<const std::uint8_t> bytes);

    MicrosClock m_clock;
    std::unique_ptr<CaptureWriter> m_writer;
    std::filesystem::path m_path;
    std::int64_t m_start = 0;
    std::uint64_t m_lastUs = 0;
    std::uint64_t m_lastSize = 0;
    std::string m_error;
};

} // namespace torvex
