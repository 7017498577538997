/*
 * Checks the frames whose layout is fixed: debug (0xAD), flight status (0xAF) and RC (0xAE). Bytes
 * go in through the rig, and the decoded values are read from the telemetry, the recording sink
 * and the trace text. Flight and RC frames mark the telemetry as updated, while debug frames leave
 * that flag alone.
 */
#include <gtest/gtest.h>

#include "link_fixtures.h"

namespace torvex {
namespace {

using test::Bytes;
using test::PipelineRig;
using test::Sample;

TEST(DebugFrame, LedsAndNumberOutputs) {
    PipelineRig rig;
    rig.feed({0x88, 0xAD, 0x02, 0x01, 0x01, 0x39, 0x88, 0xAD, 0x03, 0x07, 0x00, 0x05, 0x44});
    // The first data byte picks the output: 1 and 6 reach LEDs 1 and 6, while 7 and 12 reach
    // numbers 1 and 6. The values 0 and 13 lie outside both groups, so those frames are consumed
    // without output or noise.
    rig.feed(test::concat({test::frame(0xAD, {12, 0x01, 0x00}), test::frame(0xAD, {13, 1, 1}),
                           test::frame(0xAD, {0, 1}), test::frame(0xAD, {6, 0}), {0}}));
    EXPECT_EQ(rig.sink.leds, (std::vector<std::pair<int, bool>>{{1, true}, {6, false}}));
    EXPECT_EQ(rig.sink.numbers, (std::vector<std::pair<int, int>>{{1, 5}, {6, 256}}));
    EXPECT_EQ(rig.state.telemetry.debug_num[0], 5);
    EXPECT_EQ(rig.state.telemetry.debug_num[5], 256);
    EXPECT_FALSE(rig.state.telemetry.updated);
    EXPECT_EQ(rig.rx2(), "");
}

TEST(FlightFrame, ValuesAreScaledAndPlottedOnTwelveSeries) {
    PipelineRig rig;
    rig.switches.flightWaveShow = true;
    rig.state.wave.next_x = 7;
    // The sensor words count up from -3, so the first is -3 and the ninth is 5. Attitude and
    // voltage arrive in hundredths: -200 becomes -2.0 and 1200 becomes 12.0.
    rig.feed(test::concat({test::flightFrame(-200, 100, 1800, 1200, -3), {0}}));
    const Telemetry& t = rig.state.telemetry;
    EXPECT_EQ(t.acc_x, -3);
    EXPECT_EQ(t.mag_z, 5);
    EXPECT_EQ(t.roll, -2.0f);
    EXPECT_EQ(t.pitch, 1.0f);
    EXPECT_EQ(t.yaw, 180.0f);
    EXPECT_EQ(t.voltage, 12.0f);
    EXPECT_TRUE(t.updated);
    // Nine sensor series come first, then attitude with roll as series 10 and yaw as series 12.
    // Voltage is not plotted.
    ASSERT_EQ(rig.sink.samples.size(), 12u);
    EXPECT_EQ(rig.sink.samples[0], (Sample{1, 7, -3}));
    EXPECT_EQ(rig.sink.samples[9], (Sample{10, 7, -2.0}));
    EXPECT_EQ(rig.sink.samples[11], (Sample{12, 7, 180.0}));
    EXPECT_EQ(rig.state.wave.next_x, 8);
}

TEST(FlightFrame, VoltageIsUnsignedAndDivisionRoundsToSingle) {
    PipelineRig rig;
    rig.feed(test::concat({test::flightFrame(1, 0, 0, 0xFFFF), {0}}));
    // Read as a signed word, 0xFFFF would give -0.01 instead of 655.35.
    EXPECT_EQ(rig.state.telemetry.voltage, static_cast<float>(655.35));
    EXPECT_EQ(rig.state.telemetry.roll, static_cast<float>(0.01));
    EXPECT_TRUE(rig.sink.samples.empty());  // flight wave off
    EXPECT_EQ(rig.state.wave.next_x, 0);
}

TEST(FlightFrame, TraceShowsThirtyTwoBytesInPairs) {
    PipelineRig rig;
    rig.switches.fixedFrameTraces = true;
    const Bytes f = test::flightFrame(0, 0, 0, 0x04B0);
    rig.feed(test::concat({f, {0}}));
    char sum[3];
    std::snprintf(sum, sizeof sum, "%02X", f.back());
    EXPECT_EQ(rig.rx2(), std::string("88AF1C 0000 0001 0002 0003 0004 0005 0006 0007 0008 "
                                     "0000 0000 0000 04B0 0000 ") +
                             sum + "\r\n");
}

TEST(RcFrame, ValuesReplaceWhatKeyboardControlSet) {
    PipelineRig rig;
    rig.state.telemetry.rc_throt = 1234;
    Bytes data;
    for (int i = 0; i < 9; ++i)
        appendBigEndian16(data, static_cast<std::uint16_t>(1500 + i));
    rig.switches.fixedFrameTraces = true;
    const Bytes rc = test::frame(0xAE, data);
    // The trace covers 32 bytes whatever the LEN, so ten known bytes follow the frame to make its
    // tail predictable.
    rig.feed(test::concat({rc, Bytes(10, 0x11), {0}}));
    const Telemetry& t = rig.state.telemetry;
    EXPECT_EQ(t.rc_throt, 1500);
    EXPECT_EQ(t.rc_aux5, 1508);
    EXPECT_TRUE(t.updated);
    // The 22-byte frame is traced with the ten bytes behind it.
    EXPECT_EQ(rig.rx2().substr(0, 12), "88AE12 05DC ");
    EXPECT_NE(rig.rx2().find(" 1111 1111 1111 1111 11\r\n"), std::string::npos);
}

} // namespace
} // namespace torvex
