#pragma once
// What the simulated controller makes of the bytes it receives: control
// frames (0x88 0xA1 0x1C, 28 data bytes, sum) with their nine channel values,
// other well-formed frames, frames whose sum is wrong, and stray bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace torvex::sim {

struct ReceiveCounts {
    std::int64_t bytes = 0;
    std::int64_t controlFrames = 0;
    std::int64_t otherFrames = 0;
    std::int64_t badSums = 0;
    std::int64_t otherBytes = 0; // bytes that were part of no good frame
};

// THROT, YAW, ROLL, PITCH, AUX1 … AUX5
using ControlChannels = std::array<int, 9>;

class ControlDecoder {
public:
    void feed(const std::uint8_t* bytes, std::size_t count);

    [[nodiscard]] const ReceiveCounts& counts() const { return m_counts; }
    [[nodiscard]] const std::optional<ControlChannels>& lastChannels() const { return m_last; }

private:
    std::vector<std::uint8_t> m_pending; // an unfinished frame waits here
    ReceiveCounts m_counts;
    std::optional<ControlChannels> m_last;
};

} // namespace torvex::sim
