/*
 * Checks the frame helpers directly, without the pipeline: reading an item by type, the width of
 * each type, and building a frame with its header and sum.
 */
#include <gtest/gtest.h>

#include "link/frames.h"
#include "link_fixtures.h"

namespace torvex {
namespace {

using test::Bytes;

// The item reader gets only a pointer and no length, so the bytes must cover the width of the
// type.
struct ItemCase {
    int type;
    Bytes bytes;
    double value;
};

// The same bytes FF FE give -2 as kInt16 and 65534 as kUint16. Types outside the known five read
// as 0.
TEST(Frames, ItemsReadBigEndianWithTheirSign) {
    const ItemCase cases[] = {
        {kUint8, {0xFF}, 255},
        {kInt16, {0xFF, 0xFE}, -2},
        {kUint16, {0xFF, 0xFE}, 65534},
        {kInt16, {0x01, 0x02}, 258},
        {kInt32, {0xFF, 0xFE, 0x79, 0x60}, -100000},
        {kInt32, {0x7F, 0xFF, 0xFF, 0xFF}, 2147483647},
        {kFloat, {0x3F, 0xC0, 0x00, 0x00}, 1.5},
        {kFloat, {0x3D, 0xCC, 0xCC, 0xCD}, static_cast<double>(0.1f)},
        {-1, {0x12, 0x34}, 0},
        {7, {0x12, 0x34}, 0},
    };
    for (const ItemCase& c : cases)
        EXPECT_EQ(itemValue(c.type, c.bytes.data()), c.value) << "type " << c.type;
}

TEST(Frames, WidthsOfTheFiveTypesAndEmptySlots) {
    EXPECT_EQ(itemWidth(kUint8), 1);
    EXPECT_EQ(itemWidth(kInt16), 2);
    EXPECT_EQ(itemWidth(kUint16), 2);
    EXPECT_EQ(itemWidth(kInt32), 4);
    EXPECT_EQ(itemWidth(kFloat), 4);
    EXPECT_EQ(itemWidth(-1), 0);
    EXPECT_EQ(itemWidth(5), 0);
}

TEST(Frames, BuildFrameAddsEnvelopeAndSum) {
    // The sum is the low byte of everything before it: 0x88 + 0xA1 + 0x00 is 0x129, so 0x29 is
    // stored.
    EXPECT_EQ(buildFrame(0xA1, {}), (Bytes{0x88, 0xA1, 0x00, 0x29}));
    const Bytes led{0x01, 0x01};
    EXPECT_EQ(buildFrame(0xAD, led), (Bytes{0x88, 0xAD, 0x02, 0x01, 0x01, 0x39}));
    const Bytes number{0x07, 0x00, 0x05};
    EXPECT_EQ(buildFrame(0xAD, number), (Bytes{0x88, 0xAD, 0x03, 0x07, 0x00, 0x05, 0x44}));
}

} // namespace
} // namespace torvex
