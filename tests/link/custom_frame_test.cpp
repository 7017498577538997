/*
 * Feeds custom frames with function 0xA1, which use definition 0, through the receive pipeline and
 * checks what comes out: trace text, plotted samples and data-show text. Each test builds a fresh
 * rig, sets routes, types and switches, and only then feeds bytes, because decoding happens inside
 * the feed call. Results are read back from the recording sink and the link state. Channels and
 * items count from 0, while the series number in a sample is the channel plus one.
 */
#include <gtest/gtest.h>

#include "link_fixtures.h"

namespace torvex {
namespace {

using test::Bytes;
using test::PipelineRig;
using test::Sample;

// A rig with definition 1 enabled and traced, and every channel pointing at
// nothing so tests choose which ones listen.
struct CustomRig : PipelineRig {
    CustomRig() {
        state.frames[0].Enabled = true;
        state.frames[0].Shown = true;
        // A channel left on definition 0 could plot an item and move the cursor, so they are all
        // parked on definition 9, which is switched off below.
        for (int c = 0; c < kChannelCount; ++c)
            state.channels[c].SourceFrame = 9;
        state.frames[9].Enabled = false;
        switches.frameTraces = true;
        switches.waveShow = true;
        switches.dataShow = true;
        switches.advancedPageShown = true;
    }
    void route(int channel, int frame, int item) {
        state.channels[channel].SourceFrame = frame;
        state.channels[channel].SourceItem = item;
    }
};

TEST(CustomFrame, ItemsAreTracedGroupedAndRoutedToTheirChannels) {
    CustomRig rig;
    rig.route(0, 0, 0);
    rig.route(1, 0, 1);
    rig.switches.dataShowChannel = 1;
    rig.feed({0x88, 0xA1, 0x04, 0x01, 0x02, 0x03, 0x04, 0x37, 0x00});
    EXPECT_EQ(rig.rx2(), "88A104 0102 0304 37\r\n");
    // With no type set, these items are two bytes wide: 0x0102 gives 258 for channel 0 and 0x0304
    // gives 772 for channel 1.
    EXPECT_EQ(rig.sink.samples, (std::vector<Sample>{{1, 0, 258}, {2, 0, 772}}));
    EXPECT_EQ(rig.state.pending.datashow_text, "772\r\n");
    EXPECT_EQ(rig.state.wave.next_x, 1);
}

// Channels 2 and 5 both ask for item 0, but only channel 2 gets it, as series 3. Channel 5 then
// has no value to show, although it is the selected data-show channel.
TEST(CustomFrame, OnlyTheLowestChannelOfASharedItemReceivesIt) {
    CustomRig rig;
    rig.route(2, 0, 0);
    rig.route(5, 0, 0);
    rig.switches.dataShowChannel = 5;
    rig.feed(test::concat({test::frame(0xA1, {0x00, 0x07}), {0}}));
    EXPECT_EQ(rig.sink.samples, (std::vector<Sample>{{3, 0, 7}}));
    EXPECT_EQ(rig.state.pending.datashow_text, "");
}

TEST(CustomFrame, ScaleAppliesToTheSampleAndTheCursorAdvancesOncePerFrame) {
    CustomRig rig;
    rig.state.frames[0].ItemType[0] = kUint16;
    rig.route(3, 0, 0);
    rig.state.channels[3].Scale = 0.5f;
    rig.state.wave.next_x = 100;
    rig.feed(test::concat({test::frame(0xA1, {0x03, 0xE8}), {0}}));
    // 0x03E8 is 1000, halved by the scale to 500. The sample takes the old cursor, 100, and the
    // cursor moves afterwards.
    EXPECT_EQ(rig.sink.samples, (std::vector<Sample>{{4, 100, 500}}));
    EXPECT_EQ(rig.state.wave.next_x, 101);
}

TEST(CustomFrame, CursorStaysWhenNothingIsPlotted) {
    CustomRig unrouted;
    unrouted.feed(test::concat({test::frame(0xA1, {0, 1}), {0}}));
    EXPECT_EQ(unrouted.state.wave.next_x, 0);

    CustomRig waveOff;
    waveOff.route(0, 0, 0);
    waveOff.switches.waveShow = false;
    waveOff.feed(test::concat({test::frame(0xA1, {0, 1}), {0}}));
    EXPECT_EQ(waveOff.state.wave.next_x, 0);
    EXPECT_TRUE(waveOff.sink.samples.empty());
}

// Item 1 starts at the last data byte and needs two, so it also takes the sum: 0x88 + 0xA1 + 3 + 1
// + 2 + 3 ends in 0x32, giving 0x0332, or 818. The trace shows the sum twice, inside the item and
// on its own.
TEST(CustomFrame, AnItemRunningPastDataTakesTheSumByte) {
    CustomRig rig;
    rig.route(0, 0, 1);
    const Bytes f = test::frame(0xA1, {0x01, 0x02, 0x03});
    rig.feed(test::concat({f, {0}}));
    const std::uint8_t sum = f.back();
    EXPECT_EQ(rig.sink.samples.at(0).y, 0x03 * 256 + sum);
    char expected[40];
    std::snprintf(expected, sizeof expected, "88A103 0102 03%02X %02X\r\n", sum, sum);
    EXPECT_EQ(rig.rx2(), expected);
}

TEST(CustomFrame, EmptyFrameTracesOnlyItsEnvelope) {
    CustomRig rig;
    rig.feed({0x88, 0xA1, 0x00, 0x29, 0x00});
    EXPECT_EQ(rig.rx2(), "88A100 29\r\n");
}

TEST(CustomFrame, EmptySlotsTakeNoBytesButCountAsItems) {
    CustomRig rig;
    rig.state.frames[0].ItemType[0] = kUint8;
    rig.state.frames[0].ItemType[1] = -1;
    rig.state.frames[0].ItemType[2] = kUint8;
    // Slot 1 is empty and has width 0, so slot 2 reads the second data byte, yet the route still
    // has to name it as item 2.
    rig.route(0, 0, 2);
    rig.feed(test::concat({test::frame(0xA1, {0x11, 0x22}), {0}}));
    EXPECT_EQ(rig.sink.samples, (std::vector<Sample>{{1, 0, 0x22}}));
}

TEST(CustomFrame, DataShowTextFollowsTheTypeAndTheShownPage) {
    struct Case {
        int type;
        Bytes bytes;
        const char* text;
    };
    const Case cases[] = {
        {kUint8, {0xFF}, "255\r\n"},
        {kInt16, {0xFF, 0xFE}, "-2\r\n"},
        {kUint16, {0xFF, 0xFE}, "65534\r\n"},
        {kInt32, {0xFF, 0xFE, 0x79, 0x60}, "-100000\r\n"},
        {kFloat, {0x3D, 0xCC, 0xCC, 0xCD}, "0.100000001490116\r\n"},
        {kFloat, {0x7F, 0x80, 0x00, 0x00}, "INF\r\n"},
    };
    for (const Case& c : cases) {
        CustomRig rig;
        rig.state.frames[0].ItemType[0] = c.type;
        rig.route(0, 0, 0);
        rig.feed(test::concat({test::frame(0xA1, c.bytes), {0}}));
        EXPECT_EQ(rig.state.pending.datashow_text, c.text);
    }
    CustomRig otherPage;
    otherPage.route(0, 0, 0);
    otherPage.switches.advancedPageShown = false;
    otherPage.feed(test::concat({test::frame(0xA1, {0, 5}), {0}}));
    EXPECT_EQ(otherPage.state.pending.datashow_text, "");
}

TEST(CustomFrame, WaitingOverflowNoteGoesOutInFrontOfTheNextTrace) {
    CustomRig rig;
    rig.state.pending.frame_text = "com temp full!!!\r\n";
    rig.feed({0x88, 0xA1, 0x00, 0x29, 0x00});
    EXPECT_EQ(rig.rx2(), "com temp full!!!\r\n88A100 29\r\n");
    EXPECT_EQ(rig.state.pending.frame_text, "");
}

// Shown governs the trace alone; Enabled is what lets the items reach the channels.
TEST(CustomFrame, UntracedFrameOfAHiddenDefinitionStillFeedsChannels) {
    CustomRig rig;
    rig.state.frames[0].Shown = false;
    rig.route(0, 0, 0);
    rig.feed(test::concat({test::frame(0xA1, {0, 9}), {0}}));
    EXPECT_EQ(rig.rx2(), "");
    EXPECT_EQ(rig.sink.samples.size(), 1u);
}

} // namespace
} // namespace torvex
