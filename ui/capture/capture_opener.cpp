/*
 * Runs one scan at a time on a worker thread, which shares progress, cancel and done flags with
 * the window as atomics and leaves its summary for take().
 */
#include "ui/capture/capture_opener.h"

namespace torvex {

CaptureOpener::~CaptureOpener() {
    if (m_thread.joinable()) {
        m_cancel = true;
        m_thread.join();
    }
}

void CaptureOpener::start(const std::filesystem::path& path) {
    // Assigning to a joinable std::thread terminates the program, so an earlier scan is cancelled
    // and joined first.
    if (m_thread.joinable()) {
        m_cancel = true;
        m_thread.join();
    }
    m_path = path;
    m_done = false;
    m_cancel = false;
    m_bytesRead = 0;
    m_fileSize = 0;
    m_thread = std::thread([this, path, openFile = m_openFile] {
        CaptureSummary summary;
        std::string error;
        if (const auto file = openFile(path, error)) {
            m_fileSize = file->sizeHint();
            summary = scanCapture(*file, [this](std::uint64_t bytesRead) {
                m_bytesRead = bytesRead;
                return !m_cancel.load();
            });
        } else {
            summary.status = CaptureStatus::Unreadable;
            summary.systemError = error;
        }
        // Must precede m_done, which tells the other thread that the result is complete.
        m_result = std::move(summary);
        m_done = true;
    });
}

CaptureSummary CaptureOpener::take() {
    if (m_thread.joinable())
        m_thread.join();
    m_done = false;
    return std::move(m_result);
}

} // namespace torvex
