/*
 * Stamps link traffic with the microseconds since start() and hands it to a CaptureWriter. Holding
 * a writer is what recording means: append() drops data without one, and start(), stop() and
 * flush() create or release it. When a recording ends, its size is copied out so that size() still
 * answers.
 */
#include "ui/capture/link_recorder.h"

#include <algorithm>
#include <chrono>

namespace torvex {

bool LinkRecorder::start(const std::filesystem::path& path, const std::string& settingsText,
                         std::string& error) {
    stop();
    const auto unixUs = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    m_writer =
        CaptureWriter::create(path, {static_cast<std::uint64_t>(unixUs), settingsText}, error);
    if (!m_writer)
        return false;
    m_path = path;
    m_start = m_clock();
    m_lastUs = 0;
    m_error.clear();
    return true;
}

bool LinkRecorder::stop() {
    if (!m_writer)
        return true;
    const bool ok = m_writer->close();
    if (!ok)
        m_error = m_writer->errorText();
    m_lastSize = m_writer->size();
    m_writer.reset();
    return ok;
}

bool LinkRecorder::flush() {
    if (!m_writer || m_writer->flush())
        return true;
    // Error and size are copied before reset() destroys the writer that holds them.
    m_error = m_writer->errorText();
    m_lastSize = m_writer->size();
    m_writer.reset();
    return false;
}

void LinkRecorder::append(Direction direction, std::span<const std::uint8_t> bytes) {
    if (!m_writer)
        return;
    // Records stay in time order whatever clock the recorder was given.
    m_lastUs = std::max(m_lastUs,
                        static_cast<std::uint64_t>(std::max<std::int64_t>(0, m_clock() - m_start)));
    // With the clock at 1000 on start, readings of 1500 and then 1400 are both stamped 500.
    m_writer->append(direction, m_lastUs, bytes);
}

void LinkRecorder::received(std::span<const std::uint8_t> bytes) {
    append(Direction::Received, bytes);
}

void LinkRecorder::sent(std::span<const std::uint8_t> bytes) {
    append(Direction::Sent, bytes);
}

} // namespace torvex
