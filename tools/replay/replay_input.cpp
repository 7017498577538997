#include "tools/replay/replay_input.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>

namespace torvex {

namespace {

bool readAll(const std::string& path, std::vector<std::uint8_t>& bytes) {
    if (path == "-") {
        std::cin >> std::noskipws;
        bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

std::optional<std::string> ReplayInput::load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!readAll(path, bytes))
        return "cannot read " + path;
    m_isCapture = looksLikeCapture(bytes);
    if (!m_isCapture) {
        m_capture.bytes = std::move(bytes);
        return std::nullopt;
    }
    m_capture = parseCapture(std::move(bytes));
    switch (m_capture.status) {
    case CaptureStatus::Complete:
        break;
    case CaptureStatus::Cut:
        m_notice = path + ": the capture ends inside a record at byte " +
                   std::to_string(m_capture.problemOffset) + "; replaying the " +
                   std::to_string(m_capture.records.size()) + " records before it";
        break;
    case CaptureStatus::NewVersion:
        return path + ": a capture of a later format version";
    default:
        return path + ": a damaged capture (at byte " + std::to_string(m_capture.problemOffset) +
               ")";
    }
    for (const CaptureRecord& record : m_capture.records) {
        if (record.direction != Direction::Received)
            continue;
        const auto bytesOf = m_capture.recordBytes(record);
        m_received.insert(m_received.end(), bytesOf.begin(), bytesOf.end());
        m_receivedEnds.push_back(m_received.size());
    }
    return std::nullopt;
}

std::vector<ReplayTick> ReplayInput::ticks(std::size_t batch, bool recorded) const {
    std::vector<ReplayTick> out;
    if (recorded) {
        for (const CaptureRecord& record : m_capture.records)
            if (record.direction == Direction::Received)
                out.push_back({m_capture.recordBytes(record), record.timeUs});
        return out;
    }
    const std::vector<std::uint8_t>& all = m_isCapture ? m_received : m_capture.bytes;
    std::vector<std::uint64_t> receivedTimes;
    for (const CaptureRecord& record : m_capture.records)
        if (record.direction == Direction::Received)
            receivedTimes.push_back(record.timeUs);
    for (std::size_t at = 0; at < all.size(); at += batch) {
        const std::size_t n = std::min(batch, all.size() - at);
        ReplayTick tick{{all.data() + at, n}, std::nullopt};
        if (m_isCapture) {
            // The record that holds the tick's last byte.
            const auto end = std::upper_bound(m_receivedEnds.begin(), m_receivedEnds.end(),
                                              static_cast<std::uint64_t>(at + n - 1));
            tick.timeUs = receivedTimes[static_cast<std::size_t>(end - m_receivedEnds.begin())];
        }
        out.push_back(tick);
    }
    return out;
}

} // namespace torvex
