#include "capture/capture_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace torvex {

namespace {

using capture_bytes::getLe;

bool allZero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

void readRecords(CaptureFile& file, std::size_t at) {
    const std::vector<std::uint8_t>& b = file.bytes;
    std::uint64_t lastTime = 0;
    while (at < b.size()) {
        const std::size_t left = b.size() - at;
        if (left < kCaptureRecordHeadSize) {
            file.status = CaptureStatus::Cut;
            file.problemOffset = at;
            return;
        }
        const std::uint64_t time = getLe(&b[at], 8);
        const std::uint8_t direction = b[at + 8];
        const auto length = static_cast<std::uint32_t>(getLe(&b[at + 9], 4));
        const bool sane = (direction == static_cast<std::uint8_t>(Direction::Received) ||
                           direction == static_cast<std::uint8_t>(Direction::Sent)) &&
                          time >= lastTime && length > 0;
        if (!sane) {
            // Some file systems leave zeros where a crash cut the last write.
            const bool zeroTail = allZero({b.data() + at, left});
            file.status = zeroTail ? CaptureStatus::Cut : CaptureStatus::Damaged;
            file.problemOffset = at;
            if (!zeroTail)
                file.records.clear();
            return;
        }
        if (length > left - kCaptureRecordHeadSize) {
            file.status = CaptureStatus::Cut;
            file.problemOffset = at;
            return;
        }
        file.records.push_back(
            {time, static_cast<Direction>(direction), at + kCaptureRecordHeadSize, length});
        lastTime = time;
        at += kCaptureRecordHeadSize + length;
    }
    file.status = CaptureStatus::Complete;
    file.problemOffset = b.size();
}

} // namespace

bool looksLikeCapture(std::span<const std::uint8_t> bytes) {
    const std::size_t n = std::min(bytes.size(), kCaptureMagic.size());
    return n > 0 && std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n),
                               kCaptureMagic.begin());
}

CaptureFile parseCapture(std::vector<std::uint8_t> bytes) {
    CaptureFile file;
    file.bytes = std::move(bytes);
    const std::vector<std::uint8_t>& b = file.bytes;
    if (!looksLikeCapture(b)) {
        file.status = CaptureStatus::Foreign;
        return file;
    }
    if (b.size() < kCaptureHeaderFixedSize) {
        file.status = CaptureStatus::Damaged;
        file.problemOffset = b.size();
        return file;
    }
    if (getLe(&b[8], 2) != kCaptureVersion) {
        file.status = CaptureStatus::NewVersion;
        return file;
    }
    const std::size_t textSize = getLe(&b[10], 2);
    file.header.startUnixUs = getLe(&b[12], 8);
    if (b.size() < kCaptureHeaderFixedSize + textSize) {
        file.status = CaptureStatus::Damaged;
        file.problemOffset = b.size();
        return file;
    }
    file.header.settingsText.assign(
        reinterpret_cast<const char*>(b.data()) + kCaptureHeaderFixedSize, textSize);
    readRecords(file, kCaptureHeaderFixedSize + textSize);
    return file;
}

CaptureFile readCaptureFile(const std::filesystem::path& path) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        CaptureFile file;
        file.status = CaptureStatus::Unreadable;
        file.systemError = errno != 0 ? std::strerror(errno) : "cannot read the file";
        return file;
    }
    return parseCapture(std::move(bytes));
}

} // namespace torvex
