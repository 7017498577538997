#pragma once
// Upper-case, two-digit hexadecimal text of bytes, as the echo and the traces show it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/frames.h"

namespace torvex {

inline void appendHexByte(std::string& out, std::uint8_t byte) {
    out.push_back(kHexDigitsUpper[byte >> 4]);
    out.push_back(kHexDigitsUpper[byte & 0x0F]);
}

inline void appendHexBytes(std::string& out, const std::uint8_t* bytes, std::size_t count) {
    const std::size_t at = out.size();
    out.resize(at + 2 * count);
    char* dst = out.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
        *dst++ = kHexDigitsUpper[bytes[i] >> 4];
        *dst++ = kHexDigitsUpper[bytes[i] & 0x0F];
    }
}

} // namespace torvex
