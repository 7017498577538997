/*
 * Turns raw item bytes into plot values and packs outgoing data into complete frames.
 */
#include "link/frames.h"

#include <algorithm>

namespace torvex {

double itemValue(int type, const std::uint8_t* p) {
    switch (type) {
    case kUint8:
        return p[0];
    case kInt16:
        return readI16(p);
    case kUint16:
        return readU16(p);
    case kInt32:
        return readI32(p);
    case kFloat:
        return static_cast<double>(readF32(p));
    default:
        return 0.0;
    }
}

std::vector<std::uint8_t> buildFrame(std::uint8_t fun, std::span<const std::uint8_t> data) {
    // LEN is a single byte, so a longer count could not be stated in the frame.
    const std::size_t len = std::min<std::size_t>(data.size(), 255);
    std::vector<std::uint8_t> frame;
    frame.reserve(len + kFrameOverhead);
    frame.push_back(kFrameHead);
    frame.push_back(fun);
    frame.push_back(static_cast<std::uint8_t>(len));
    frame.insert(frame.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(len));
    // The sum is computed before it is appended, so it covers head, FUN, LEN and data but not
    // itself.
    frame.push_back(frameSum(frame.data(), frame.size()));
    return frame;
}

} // namespace torvex
