/*
 * Gathers records in memory and hands them to a C stream in large pieces. create() sends the
 * header through the same buffer and flush() that append() uses later, so a writer is handed out
 * only once its header has been written. The first failed write is final: m_failed stays set, and
 * append() and flush() do nothing from then on.
 */
#include "capture/capture_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace torvex {

namespace {

std::FILE* openForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
    return ::_wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

std::string systemText(int error) {
    return error != 0 ? std::strerror(error) : "write failed";
}

} // namespace

std::unique_ptr<CaptureWriter> CaptureWriter::create(const std::filesystem::path& path,
                                                     const CaptureHeader& header,
                                                     std::string& error) {
    errno = 0;
    std::FILE* file = openForWriting(path);
    if (!file) {
        error = systemText(errno);
        return nullptr;
    }
    // Our own buffer decides when the disk is touched.
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::unique_ptr<CaptureWriter> writer(new CaptureWriter(file));
    using namespace capture_bytes;
    std::string& out = writer->m_pending;
    out.append(kCaptureMagic.begin(), kCaptureMagic.end());
    putU16(out, kCaptureVersion);
    // The length field has 16 bits, so a longer text is cut to 65535 bytes. The field and the copy
    // below must use the same number, or a reader would look for the first record in the wrong
    // place.
    const std::size_t textSize = std::min<std::size_t>(header.settingsText.size(), 0xFFFF);
    putU16(out, static_cast<std::uint16_t>(textSize));
    putU64(out, header.startUnixUs);
    putU16(out, static_cast<std::uint16_t>(header.recordedBy));
    out.append(header.settingsText, 0, textSize);
    if (!writer->flush()) {
        error = writer->errorText();
        return nullptr;
    }
    return writer;
}

CaptureWriter::~CaptureWriter() {
    // Null after close(), which keeps the stream from being closed twice.
    if (m_file) {
        (void)flush();
        std::fclose(m_file);
    }
}

void CaptureWriter::append(Direction direction, std::uint64_t timeUs,
                           std::span<const std::uint8_t> bytes) {
    using namespace capture_bytes;
    // A long write becomes several records of the same time: readers take a
    // longer length for damage.
    while (!m_failed && !bytes.empty()) {
        // With a maximum of M, a span of 2M + 5 bytes gives records of M, M and 5 bytes.
        const auto length = std::min<std::size_t>(bytes.size(), kCaptureMaxRecordLength);
        putU64(m_pending, timeUs);
        m_pending.push_back(static_cast<char>(direction));
        putU32(m_pending, static_cast<std::uint32_t>(length));
        m_pending.append(reinterpret_cast<const char*>(bytes.data()), length);
        bytes = bytes.subspan(length);
        // Checked only after a whole record, so the buffer can pass the limit by one record. The
        // result can be dropped: a failure sets m_failed, which ends the loop.
        if (m_pending.size() > kFlushAbove)
            (void)flush();
    }
}

bool CaptureWriter::flush() {
    if (m_failed)
        return false;
    if (m_pending.empty())
        return true;
    // Cleared so that fail() cannot report a stale error; if the write sets none, systemText(0)
    // gives "write failed".
    errno = 0;
    const std::size_t done = std::fwrite(m_pending.data(), 1, m_pending.size(), m_file);
    // A short write still counts what was taken, so size() holds once fail() has dropped the rest.
    m_written += done;
    if (done != m_pending.size()) {
        fail();
        return false;
    }
    m_pending.clear();
    return true;
}

void CaptureWriter::fail() {
    m_failed = true;
    m_error = systemText(errno);
    m_pending.clear();
    m_pending.shrink_to_fit();
}

// To be called once, as the last call: m_file is null afterwards.
bool CaptureWriter::close() {
    const bool flushed = flush();
    errno = 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    // After a failed flush the earlier reason stays; only a close that fails by itself sets a new
    // one.
    if (flushed && !closed) {
        m_failed = true;
        m_error = systemText(errno);
    }
    return flushed && closed;
}

} // namespace torvex
