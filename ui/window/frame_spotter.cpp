#include "ui/window/frame_spotter.h"

#include <algorithm>
#include <vector>

namespace torvex {

namespace {

constexpr std::uint8_t kHead = 0x88;
constexpr std::uint8_t kFirstFun = 0xA1;
constexpr std::uint8_t kLastFun = 0xAF;
constexpr std::uint8_t kLongestData = 51;

// The length of a whole frame at `at`, or 0.
std::size_t frameAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    if (bytes.size() - at < 4 || bytes[at] != kHead || bytes[at + 1] < kFirstFun ||
        bytes[at + 1] > kLastFun || bytes[at + 2] > kLongestData)
        return 0;
    const std::size_t length = bytes[at + 2] + 4u;
    if (bytes.size() - at < length)
        return 0;
    std::uint8_t sum = 0;
    for (std::size_t i = at; i < at + length - 1; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    return sum == bytes[at + length - 1] ? length : 0;
}

} // namespace

void FrameSpotter::look(std::span<const std::uint8_t> bytes) {
    if (spotted())
        return;
    std::vector<std::uint8_t> all(m_kept.begin(), m_kept.begin() + m_keptCount);
    all.insert(all.end(), bytes.begin(), bytes.end());
    // The last kWindow bytes may hold the start of a frame not yet whole.
    const std::size_t settled = all.size() > kWindow ? all.size() - kWindow : 0;
    std::size_t next = 0;
    for (std::size_t at = 0; at < all.size(); ++at) {
        if (at < next)
            continue;
        if (const std::size_t length = frameAt(all, at)) {
            ++m_frames;
            next = at + length;
            if (spotted())
                return;
        }
    }
    // Keep the tail, after any frame already counted, to look at again.
    const std::size_t from = std::max(settled, next);
    m_keptCount = std::min(all.size() - std::min(from, all.size()), kWindow);
    std::copy(all.end() - static_cast<std::ptrdiff_t>(m_keptCount), all.end(), m_kept.begin());
}

void FrameSpotter::reset() {
    m_keptCount = 0;
    m_frames = 0;
}

} // namespace torvex
