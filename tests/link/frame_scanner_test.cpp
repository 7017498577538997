#include <gtest/gtest.h>

#include "link_fixtures.h"

namespace torvex {
namespace {

using test::Bytes;
using test::PipelineRig;

const Bytes kLed1On{0x88, 0xAD, 0x02, 0x01, 0x01, 0x39};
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

} // namespace
} // namespace torvex
