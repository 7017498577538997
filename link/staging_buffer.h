#pragma once

#include <array>
#include <cstdint>

namespace torvex {

// Received bytes waiting to be cut into frames. Only the first `fill` bytes
// are valid; the rest keep whatever they last held. The array is larger than
// the 2000-byte limit so that handlers reading a little past a frame's end
// (at most 56 bytes from its head) never leave it.
struct StagingBuffer {
    static constexpr int kCapacity = 3000;
    static constexpr int kLimit = 2000;  // fill stays below this after every tick

    std::array<std::uint8_t, kCapacity> bytes{};
    int fill = 0;
};

} // namespace torvex
