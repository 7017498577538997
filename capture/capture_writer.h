#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "capture/capture_format.h"

namespace torvex {

// Appends records to a capture file. An append only copies into memory; flush()
// hands what has gathered to the file in one write, so a caller on a busy
// thread decides when the disk is touched (once per receive tick).
class CaptureWriter {
public:
    // Creates (or replaces) the file and writes the header; nothing on failure,
    // with the reason in `error`.
    [[nodiscard]] static std::unique_ptr<CaptureWriter>
    create(const std::filesystem::path& path, const CaptureHeader& header, std::string& error);
    ~CaptureWriter();
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;

    void append(Direction direction, std::uint64_t timeUs, std::span<const std::uint8_t> bytes);
    // False once a write has failed; errorText() says why. After a failure the
    // file holds the records written before it and possibly part of one more.
    [[nodiscard]] bool flush();
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] const std::string& errorText() const { return m_error; }
    // The file's size once everything appended so far is written.
    [[nodiscard]] std::uint64_t size() const { return m_written + m_pending.size(); }

    // Flushes and closes; false when either failed.
    [[nodiscard]] bool close();

private:
    explicit CaptureWriter(std::FILE* file) : m_file(file) {}
    void fail();

    // Written in one piece beyond this, so a long stall cannot hoard memory.
    static constexpr std::size_t kFlushAbove = 4 * 1024 * 1024;

    std::FILE* m_file;
    std::string m_pending;
    std::uint64_t m_written = 0;
    bool m_failed = false;
    std::string m_error;
};

} // namespace torvex
