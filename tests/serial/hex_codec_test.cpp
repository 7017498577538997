#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "serial/hex_codec.h"

namespace torvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct HexCase {
    std::string text;
    Bytes bytes;
};

TEST(HexStrToBytes, WorkedTable) {
    const std::vector<HexCase> cases = {
        {"88 A1 1C", {0x88, 0xA1, 0x1C}},
        {"88A11C", {0x88, 0xA1, 0x1C}},
        {"ABC", {0xAB, 0x0C}},
        {"ABC D", {0xAB, 0x0C, 0x0D}},
        {"1 2 3", {0x01, 0x02, 0x03}},
        {"0x88", {0x00, 0x88}},
        {"8,8", {0x08, 0x08}},
        {"zz", {}},
        {"", {}},
        {"xyz", {}},
        {"hello", {0x0E}},
        {"88 af\r\n1c", {0x88, 0xAF, 0x1C}},
        {"fF0", {0xFF, 0x00}},
        {"12345", {0x12, 0x34, 0x05}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexStrToBytes(c.text), c.bytes) << "text: " << c.text;
}

TEST(HexStrToBytes, EveryByteValueIsADigitOrASeparator) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool digit =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        // Between two digit pairs a separator splits the runs; a digit joins them.
        const Bytes got = HexStrToBytes(std::string("1") + c + "2");
        if (digit)
            EXPECT_EQ(got.size(), 2u) << "byte " << b; // "1c2" -> 1C 02
        else
            EXPECT_EQ(got, (Bytes{0x01, 0x02})) << "byte " << b;
    }
}

TEST(HexStrToBytes, DoubleByteCharactersOnlySeparateUnlessTheirTrailByteIsADigit) {
    // GBK 中 is D6 D0: neither byte is an ASCII digit, so it separates.
    EXPECT_EQ(HexStrToBytes("12\xD6\xD0"
                            "34"),
              (Bytes{0x12, 0x34}));
    // A trail byte of 'A' (0x41) counts as the digit A, as the 8-bit form says.
    EXPECT_EQ(HexStrToBytes("\x81\x41"), (Bytes{0x0A}));
}

} // namespace
} // namespace torvex
