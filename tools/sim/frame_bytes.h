#pragma once
// Big-endian fields of the simulator's frames, as the link carries them.

#include <cstdint>
#include <cstring>
#include <vector>

namespace torvex::sim {

inline void put32(std::vector<std::uint8_t>& data, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        data.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A single-precision float by its bits.
inline void putFloat(std::vector<std::uint8_t>& data, double value) {
    const auto f = static_cast<float>(value);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    put32(data, bits);
}

} // namespace torvex::sim
