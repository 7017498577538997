#pragma once
// Hexadecimal send texts: runs of hex digits cut into pairs from the left; any
// other byte only separates runs. A run of odd length ends in a one-digit byte.

#include <cstdint>
#include <string_view>
#include <vector>

namespace torvex {

// Reads the 8-bit form of a text; accepts any bytes.
[[nodiscard]] std::vector<std::uint8_t> HexStrToBytes(std::string_view text);

} // namespace torvex
