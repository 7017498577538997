/*
 * Turns hex text into bytes in one pass, carrying at most one unpaired digit from character to
 * character.
 */
#include "serial/hex_codec.h"

namespace torvex {

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::vector<std::uint8_t> HexStrToBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    // A byte uses up at least two characters, except a lone digit at the end, hence the one extra.
    bytes.reserve(text.size() / 2 + 1);
    int high = -1; // the first digit of a pair still waiting for its second
    for (const char c : text) {
        const int digit = hexDigitValue(c);
        // A separator ends the run: "1 23" gives 01 23, because the lone 1 becomes a byte instead
        // of pairing with the 2.
        if (digit < 0) {
            if (high >= 0)
                bytes.push_back(static_cast<std::uint8_t>(high));
            high = -1;
        } else if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0)
        bytes.push_back(static_cast<std::uint8_t>(high));
    return bytes;
}

} // namespace torvex
