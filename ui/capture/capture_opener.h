#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "capture/byte_file.h"
#include "capture/capture_scan.h"

namespace torvex {

// Reads a capture through once on a thread of its own, so that opening a
// large file never holds the window: the window asks how far it got at each
// tick, may cancel, and takes the result once done.
class CaptureOpener {
public:
    // Opens the file for reading; tests give one that fails or waits.
    using FileOpener =
        std::function<std::unique_ptr<ByteFile>(const std::filesystem::path&, std::string& error)>;

    explicit CaptureOpener(FileOpener openFile = openByteFile) : m_openFile(std::move(openFile)) {}
    ~CaptureOpener();
    CaptureOpener(const CaptureOpener&) = delete;
    CaptureOpener& operator=(const CaptureOpener&) = delete;

    void setFileOpener(FileOpener openFile) { m_openFile = std::move(openFile); }
    [[nodiscard]] const FileOpener& fileOpener() const { return m_openFile; }

    void start(const std::filesystem::path& path);
    // Started and its result not yet taken.
    [[nodiscard]] bool busy() const { return m_thread.joinable(); }
    [[nodiscard]] bool done() const { return m_done.load(); }
    void cancel() { m_cancel = true; }

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    [[nodiscard]] std::uint64_t bytesRead() const { return m_bytesRead.load(); }
    // The file's size, 0 when the system gives none.
    [[nodiscard]] std::uint64_t fileSize() const { return m_fileSize.load(); }

    // Once done(): what the reading found.
    [[nodiscard]] CaptureSummary take();

private:
    FileOpener m_openFile;
    std::filesystem::path m_path;
    std::thread m_thread;
    std::atomic<bool> m_done = false;
    std::atomic<bool> m_cancel = false;
    std::atomic<std::uint64_t> m_bytesRead = 0;
    std::atomic<std::uint64_t> m_fileSize = 0;
    CaptureSummary m_result; // written by the thread before m_done
};

} // namespace torvex
