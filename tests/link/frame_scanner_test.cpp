/*
 * Checks how the scanner finds frames in a byte stream and what it does with bytes that belong to
 * none. Fed bytes collect in the staging buffer, and the scan runs from its head: a valid frame is
 * consumed whole, a rejected head costs one byte, and an incomplete frame waits for a later feed.
 * Noise shows in the trace as the byte followed by -*-, a failed sum as -S- and a line break. The
 * fill count after a feed tells how many bytes are still waiting.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "link_fixtures.h"

namespace torvex {
namespace {

using test::Bytes;
using test::PipelineRig;

const Bytes kLed1On{0x88, 0xAD, 0x02, 0x01, 0x01, 0x39};
// One above the right sum of 0x39, so the sum alone is wrong.
const Bytes kLed1OnBadSum{0x88, 0xAD, 0x02, 0x01, 0x01, 0x3A};

TEST(FrameScanner, FewerThanFiveBytesWaitEvenWhenTheyAreAWholeFrame) {
    PipelineRig rig;
    rig.state.frames[0].Enabled = true;
    rig.state.frames[0].Shown = true;
    rig.switches.frameTraces = true;
    rig.feed({0x88, 0xA1, 0x00, 0x29});
    EXPECT_EQ(rig.fill(), 4);
    EXPECT_EQ(rig.rx2(), "");
    rig.feed({0x55});  // one more byte lets the waiting frame through
    EXPECT_EQ(rig.rx2(), "88A100 29\r\n");
    EXPECT_EQ(rig.fill(), 1);
}

TEST(FrameScanner, NoiseIsTracedByteByByteOnOneLine) {
    PipelineRig rig;
    rig.feed(test::concat({{0x12, 0x34}, kLed1On, {0x00}}));
    EXPECT_EQ(rig.rx2(), "12-*-34-*-");
    ASSERT_EQ(rig.sink.leds.size(), 1u);
    EXPECT_EQ(rig.sink.leds[0], std::make_pair(1, true));
    EXPECT_TRUE(rig.state.telemetry.debug_led[0]);
    EXPECT_EQ(rig.fill(), 1);  // the lone byte behind the frame waits
}

// A bad function or length costs only the 0x88, after which scanning resumes at the next byte. The
// first stream has seven bytes, so three are traced and the last four wait. In the second, LEN
// 0x34 is 52, one more than the longest accepted length.
TEST(FrameScanner, FunctionAndLengthOutsideTheEnvelopeAreNoise) {
    PipelineRig rig;
    rig.feed({0x88, 0xB0, 0x01, 0x02, 0x03, 0x04, 0x05});
    EXPECT_EQ(rig.rx2(), "88-*-B0-*-01-*-");
    rig.rx2().clear();
    PipelineRig lenRig;
    lenRig.feed({0x88, 0xA5, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(lenRig.rx2().substr(0, 10), "88-*-A5-*-");
}

TEST(FrameScanner, BadSumIsRejectedAndRescannedWithTheCheckOn) {
    PipelineRig rig;
    rig.feed(test::concat({kLed1OnBadSum, {0x88, 0x00, 0x00, 0x00, 0x00}}));
    // Only the 0x88 is dropped for the bad sum. The other five bytes of the frame and the stray
    // 0x88 are then noise, and the four zeros are too few to scan.
    EXPECT_EQ(rig.rx2(), "88-S-\r\nAD-*-02-*-01-*-01-*-3A-*-88-*-");
    EXPECT_TRUE(rig.sink.leds.empty());

    PipelineRig unchecked;
    unchecked.switches.sumCheck = false;
    unchecked.feed(test::concat({kLed1OnBadSum, {0x00}}));
    EXPECT_EQ(unchecked.rx2(), "");
    EXPECT_TRUE(unchecked.state.telemetry.debug_led[0]);
}

TEST(FrameScanner, FrameSplitAcrossTicksIsHandledOnceWhenComplete) {
    PipelineRig rig;
    const Bytes f = test::flightFrame(100, 200, 300, 400);
    // The cut falls inside the data: 20 of the 32 bytes arrive now and the other 12 with the next
    // feed.
    rig.feed(Bytes(f.begin(), f.begin() + 20));
    EXPECT_FALSE(rig.state.telemetry.updated);
    EXPECT_EQ(rig.fill(), 20);
    rig.feed(Bytes(f.begin() + 20, f.end()));
    EXPECT_TRUE(rig.state.telemetry.updated);
    EXPECT_FLOAT_EQ(rig.state.telemetry.roll, 1.0f);
    EXPECT_EQ(rig.fill(), 0);
}

TEST(FrameScanner, FalseHeaderHoldsTheScanUntilItsLengthArrives) {
    PipelineRig rig;
    // LEN 0x30 is 48, and with three header bytes and the sum the scanner needs 52 bytes. After 43
    // it can neither accept nor reject the frame, so nothing is traced.
    Bytes stream{0x88, 0xA3, 0x30};
    rig.feed(stream);
    rig.feed(Bytes(40, 0x00));
    EXPECT_EQ(rig.fill(), 43);
    EXPECT_EQ(rig.rx2(), "");
    rig.feed(Bytes(9, 0x00));  // 52 bytes from the head: the sum fails, the scan moves on
    EXPECT_EQ(rig.rx2().substr(0, 7), "88-S-\r\n");
    EXPECT_EQ(rig.rx2().substr(7, 5), "A3-*-");
    EXPECT_EQ(rig.fill(), 4);
}

// These frames have valid envelopes and sums, so they are consumed silently instead of being
// traced as noise. Only the four zeros remain.
TEST(FrameScanner, DisabledCustomFramesAndFunctionsWithoutMeaningLeaveNoTrace) {
    PipelineRig rig;
    rig.switches.frameTraces = true;
    rig.switches.waveShow = true;
    rig.feed(test::concat({test::frame(0xA4, {1, 2}), test::frame(0xAB, {}),
                           test::frame(0xAC, {9}), {0, 0, 0, 0}}));
    EXPECT_EQ(rig.rx2(), "");
    EXPECT_TRUE(rig.sink.samples.empty());
    EXPECT_EQ(rig.fill(), 4);
}

TEST(FrameScanner, LongestFrameIsAcceptedWhole) {
    PipelineRig rig;
    rig.state.frames[0].Enabled = true;
    // With one-byte items the slot number equals the data offset, so slot 29 must read the value
    // 29.
    rig.state.frames[0].ItemType.fill(kUint8);
    rig.switches.waveShow = true;
    for (int c = 1; c < kChannelCount; ++c)
        rig.state.channels[c].SourceFrame = 5;
    rig.state.channels[0].SourceItem = 29;  // the last item slot
    Bytes data(51);
    for (int i = 0; i < 51; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    rig.feed(test::concat({test::frame(0xA1, data), {0}}));
    ASSERT_EQ(rig.sink.samples.size(), 1u);
    EXPECT_EQ(rig.sink.samples[0].y, 29.0);
}

// A fixed frame whose LEN does not cover its fields, with a right sum: each of
// its bytes is noise and the good frame behind it decodes. Longer ones decode.
struct FixedLength {
    const char* what;
    std::uint8_t fun;
    std::uint8_t num; // the debug frame's first data byte; the others start with 0x11
    std::uint8_t len;
};

Bytes fixedFrame(const FixedLength& c) {
    // The 0x11 filler makes each two-byte field read as 0x1111, and it cannot be mistaken for a
    // 0x88 header. With LEN 0 there is no first byte to set, hence the check below.
    Bytes data(c.len, 0x11);
    if (c.len > 0)
        data[0] = c.num;
    return test::frame(c.fun, data);
}

// Builds the trace expected when each byte is rejected singly: 88 AD 00 35 becomes
// 88-*-AD-*-00-*-35-*-.
std::string noiseTrace(const Bytes& bytes) {
    std::string out;
    for (const std::uint8_t b : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", b);
        out += std::string(hex) + "-*-";
    }
    return out;
}

// The smallest accepted LEN is 2 for a debug LED, 3 for a debug number, 0x12 for RC and 0x1C for
// flight. The cases stay below these, and the result must not depend on the sum check. The flight
// frame behind each one shows that no byte too many was dropped.
TEST(FrameScanner, FixedFrameShorterThanItsLayoutIsNoise) {
    const FixedLength cases[] = {
        {"debug LED, LEN 0", kFunDebug, 1, 0},     {"debug LED, LEN 1", kFunDebug, 1, 1},
        {"debug number, LEN 0", kFunDebug, 7, 0},  {"debug number, LEN 1", kFunDebug, 7, 1},
        {"debug number, LEN 2", kFunDebug, 7, 2},  {"debug number 12, LEN 2", kFunDebug, 12, 2},
        {"RC, LEN 0", kFunRc, 0, 0},               {"RC, LEN 1", kFunRc, 0, 1},
        {"RC, LEN 0x11", kFunRc, 0, 0x11},         {"flight, LEN 0", kFunFlight, 0, 0},
        {"flight, LEN 1", kFunFlight, 0, 1},       {"flight, LEN 0x1B", kFunFlight, 0, 0x1B},
    };
    for (const FixedLength& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool sumCheck : {true, false}) {
            PipelineRig rig;
            rig.switches.sumCheck = sumCheck;
            const Bytes shortFrame = fixedFrame(c);
            rig.feed(test::concat({shortFrame, test::flightFrame(-200, 100, 1800, 1200), {0}}));
            EXPECT_EQ(rig.rx2(), noiseTrace(shortFrame));
            EXPECT_TRUE(rig.sink.leds.empty());
            EXPECT_TRUE(rig.sink.numbers.empty());
            const Telemetry& t = rig.state.telemetry;
            EXPECT_EQ(t.roll, -2.0f);
            EXPECT_EQ(t.pitch, 1.0f);
            EXPECT_EQ(t.yaw, 180.0f);
            EXPECT_EQ(t.voltage, 12.0f);
            EXPECT_EQ(t.rc_throt, 0);
            EXPECT_EQ(rig.fill(), 1);
        }
    }
}

// Fields are read from the front and surplus data is ignored, but the whole LEN is still consumed.
// That is why one byte remains and no noise is traced.
TEST(FrameScanner, FixedFrameLongerThanItsLayoutIsDecoded) {
    const FixedLength cases[] = {
        {"debug LED, LEN 3", kFunDebug, 2, 3},       {"debug LED, LEN 0x33", kFunDebug, 2, 0x33},
        {"debug number, LEN 4", kFunDebug, 8, 4},    {"debug number, LEN 0x33", kFunDebug, 8, 0x33},
        {"RC, LEN 0x13", kFunRc, 0x11, 0x13},        {"RC, LEN 0x33", kFunRc, 0x11, 0x33},
        {"flight, LEN 0x1D", kFunFlight, 0x11, 0x1D}, {"flight, LEN 0x33", kFunFlight, 0x11, 0x33},
    };
    for (const FixedLength& c : cases) {
        SCOPED_TRACE(c.what);
        PipelineRig rig;
        rig.feed(test::concat({fixedFrame(c), {0}}));
        EXPECT_EQ(rig.rx2(), "");
        EXPECT_EQ(rig.fill(), 1);
        const Telemetry& t = rig.state.telemetry;
        if (c.fun == kFunDebug && c.num == 2) {
            EXPECT_EQ(rig.sink.leds, (std::vector<std::pair<int, bool>>{{2, true}}));
        } else if (c.fun == kFunDebug) {
            // First byte 8 selects number 2, and the next two filler bytes give its value.
            EXPECT_EQ(rig.sink.numbers, (std::vector<std::pair<int, int>>{{2, 0x1111}}));
        } else if (c.fun == kFunRc) {
            EXPECT_EQ(t.rc_throt, 0x1111);
            EXPECT_EQ(t.rc_aux5, 0x1111);
        } else {
            EXPECT_EQ(t.acc_x, 0x1111);
            EXPECT_EQ(t.voltage, static_cast<float>(0x1111 / 100.0));
        }
    }
}

} // namespace
} // namespace torvex
