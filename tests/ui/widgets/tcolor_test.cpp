/*
 * Checks the conversion between QColor and a packed integer with red in the low byte, in both
 * directions.
 */
#include "ui/widgets/tcolor.h"

#include <gtest/gtest.h>

namespace torvex {
namespace {

TEST(TColor, BlueIsTheHighByte) {
    struct Case {
        quint32 value;
        QColor rgb;
    };
    // 11380224 is 0xADA600: the low byte 0 is red, 0xA6 = 166 is green and 0xAD = 173 is blue.
    const Case cases[] = {
        {11380224, QColor(0, 166, 173)}, // control bar switches
        {45041, QColor(241, 175, 0)},    // port switch
        {2500134, QColor(38, 38, 38)},   // compass scale
        {255, QColor(255, 0, 0)},        {0xFF0000, QColor(0, 0, 255)}, {0, QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromTColor(c.value), c.rgb) << c.value;
        EXPECT_EQ(toTColor(c.rgb), c.value) << c.value;
    }
}

TEST(TColor, IgnoresTheTopByte) {
    EXPECT_EQ(fromTColor(0x20000000u | 255u), QColor(255, 0, 0));
}

} // namespace
} // namespace torvex
