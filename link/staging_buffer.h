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

    int fill = 0;
    // Last, so that a read past the array's end leaves the allocation and
    // memory checkers see it.
    std::array<std::uint8_t, kCapacity> bytes{};
};

} // namespace torvex
