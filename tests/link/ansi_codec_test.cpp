#include <gtest/gtest.h>

#include <string>

#include "link/ansi_codec.h"

namespace torvex {
namespace {

// "串口" in CP936 is B4 AE BF DA.
const std::string kChuanKouGbk = "\xB4\xAE\xBF\xDA";
const std::string kChuanKouUtf8 = "串口";

TEST(AnsiCodec, RoundTripsChineseText) {
    EXPECT_EQ(AnsiCodec::toUtf8(kChuanKouGbk), kChuanKouUtf8);
    EXPECT_EQ(AnsiCodec::fromUtf8(kChuanKouUtf8), kChuanKouGbk);
    EXPECT_EQ(AnsiCodec::fromUtf8("帧设置0"), AnsiCodec::fromUtf8("帧设置") + "0");
    EXPECT_EQ(AnsiCodec::toUtf8(AnsiCodec::fromUtf8("波形设置19")), "波形设置19");
}

TEST(AnsiCodec, EveryByteDecodesWithoutLoss) {
    // Each single byte decodes to something, and ASCII to itself.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string text = AnsiCodec::toUtf8(one);
        EXPECT_FALSE(text.empty()) << b;
        if (b < 0x80) {
            EXPECT_EQ(text, one) << b;
        }
    }
}

TEST(AnsiCodec, BadBytesBecomeReplacementAndNulDoesNotCutTheText) {
    const std::string withNul("A\0B", 3);
    EXPECT_EQ(AnsiCodec::toUtf8(withNul), withNul);
    // A lead byte followed by a byte that cannot trail it: the lead byte is
    // replaced and the line break survives.
    EXPECT_EQ(AnsiCodec::toUtf8("\x81\nx"), "\xEF\xBF\xBD\nx");
    EXPECT_EQ(AnsiCodec::toUtf8("x\xFF"), "x\xEF\xBF\xBD");
    EXPECT_EQ(AnsiCodec::fromUtf8("a\xF0\x9F\x98\x80" "b"), "a?b");  // no emoji in the code page
    EXPECT_EQ(AnsiCodec::fromUtf8("a\xC3("), "a?(");               // broken UTF-8
}

TEST(AnsiStreamDecoder, HoldsBackASplitCharacterUntilItsSecondByte) {
    AnsiStreamDecoder decoder;
    EXPECT_EQ(decoder.decode("A\xB4"), "A");
    EXPECT_EQ(decoder.decode("\xAE\xBF"), "串");
    EXPECT_EQ(decoder.decode("\xDA\r\n"), "口\r\n");
    EXPECT_EQ(decoder.flush(), "");
    EXPECT_EQ(decoder.complete("\xB4"), "");
    EXPECT_EQ(decoder.flush(), "\xB4");
}

} // namespace
} // namespace torvex
