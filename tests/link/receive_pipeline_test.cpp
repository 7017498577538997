/*
 * Runs scripted bytes through the receive pipeline tick by tick and checks what each tick leaves
 * behind: byte counters, echo text, staging fill, decoded samples. A PipelineRig holds the port,
 * switches, state and sink together, and one feed is one tick. Two tests assemble the parts by
 * hand because they replace the port with one that grows or takes time. Counters, echo and staged
 * bytes carry over between ticks, so the order of the feeds is part of each case.
 */
#include <gtest/gtest.h>

#include "link_fixtures.h"

namespace torvex {
namespace {

using test::Bytes;
using test::PipelineRig;

// The baseline is taken after the first feed, so rx must stay at that total. temp stays 3 as well:
// a tick that reads nothing does not reset the size of the last batch.
TEST(ReceivePipeline, ClosedOrEmptyPortChangesNothing) {
    PipelineRig rig;
    rig.feed({0x88, 0xAF, 0x1C});  // half a frame staged
    const LinkCounters before = rig.state.counters;
    rig.port.open = false;
    rig.port.push({1, 2, 3});
    rig.pipeline.CommRxProcess(rig.port, rig.switches);
    rig.port.open = true;
    // Bytes pushed while the port was closed would otherwise still be waiting, and the second tick
    // would count them.
    rig.port.waiting.clear();
    rig.pipeline.CommRxProcess(rig.port, rig.switches);
    EXPECT_EQ(rig.state.counters.rx, before.rx);
    EXPECT_EQ(rig.state.counters.temp, 3);
    EXPECT_EQ(rig.fill(), 3);
}

// rx is the running total, 7 + 2 = 9, while temp holds the last batch alone. The basic echo is off
// by default here, so only advancedReceive has to be cleared.
TEST(ReceivePipeline, CountsEveryBatchEvenWithBothSwitchesOff) {
    PipelineRig rig;
    rig.switches.advancedReceive = false;
    rig.feed({1, 2, 3, 4, 5, 6, 7});
    rig.feed({8, 9});
    EXPECT_EQ(rig.state.counters.rx, 9);
    EXPECT_EQ(rig.state.counters.temp, 2);
    EXPECT_EQ(rig.rx1(), "");
    EXPECT_EQ(rig.fill(), 0);
}

// Hex echo gives two upper-case digits per byte with no separator, and a second batch is appended
// directly to the first. Character echo passes CR and LF through unchanged.
TEST(ReceivePipeline, EchoInHexAndInCharacters) {
    PipelineRig hex;
    hex.switches.basicEcho = true;
    hex.feed({0x00, 0x41, 0xC3});
    hex.feed({0x88, 0x0A, 0xFF});
    EXPECT_EQ(hex.rx1(), "0041C3880AFF");

    PipelineRig chr;
    chr.switches.basicEcho = true;
    chr.switches.charMode = true;
    chr.feed({0x41, 0x42, 0x0D, 0x0A});
    EXPECT_EQ(chr.rx1(), "AB\r\n");
}

// 0xB4 is a lead byte, so it is held back until 0xAE completes it; the echo shows only "x" in
// between. The zero byte is echoed too, which is why the expected strings carry explicit lengths.
TEST(ReceivePipeline, CharacterEchoKeepsADoubleByteCharacterSplitBetweenBatchesWhole) {
    PipelineRig rig;
    rig.switches.basicEcho = true;
    rig.switches.charMode = true;
    rig.feed({'x', 0xB4});
    EXPECT_EQ(rig.rx1(), "x");
    rig.feed({0xAE, 0x00, 'y'});
    EXPECT_EQ(rig.rx1(), std::string("x\xB4\xAE\0y", 5));
    EXPECT_EQ(AnsiCodec::toUtf8(rig.rx1()), std::string("x串\0y", 6));
}

// 70000 bytes are one full batch of 65535 and a remainder of 4465. Each 0x55 echoes as "55", hence
// 140000 characters.
TEST(ReceivePipeline, OneTickTakesEverythingWaitingInBatchesOfTheBatchLimit) {
    PipelineRig rig;
    rig.switches.basicEcho = true;
    rig.port.push(Bytes(70000, 0x55));
    rig.pipeline.CommRxProcess(rig.port, rig.switches);
    EXPECT_EQ(rig.port.reads, (std::vector<std::size_t>{65535, 4465}));
    EXPECT_EQ(rig.state.counters.temp, 4465); // the last batch
    EXPECT_EQ(rig.state.counters.rx, 70000);
    EXPECT_EQ(rig.rx1(), std::string(140000, '5'));
    EXPECT_TRUE(rig.port.waiting.empty());
}

// Bytes that arrive while the tick works belong to the next tick.
class GrowingPort : public test::ScriptedPort {
public:
    // The new bytes are pushed after the read, so they cannot enlarge the batch being delivered
    // but are already waiting when the pipeline asks for the next one.
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        const std::size_t n = ScriptedPort::read(buffer, count);
        push(Bytes(1000, 0x11));
        return n;
    }
};

// 140000 is 65535 + 65535 + 8930. The last read stops at 8930 although 2000 newer bytes are
// waiting by then, and the third push brings the remainder to 3000.
TEST(ReceivePipeline, ATickTakesWhatWaitedWhenItBeganAndNoMore) {
    LinkState state;
    test::RecordingSink sink;
    ReceivePipeline pipeline(state, sink);
    GrowingPort port;
    port.push(Bytes(140000, 0x22));
    pipeline.CommRxProcess(port, RxSwitches{});
    EXPECT_EQ(port.reads, (std::vector<std::size_t>{65535, 65535, 8930}));
    EXPECT_EQ(state.counters.rx, 140000);
    EXPECT_EQ(port.waiting.size(), 3000u);
}

// A port on a machine where each batch takes 8 ms to handle.
class SlowMachinePort : public test::ScriptedPort {
public:
    std::int64_t nowUs = 0;
    // Time moves only here, so the test does not depend on the speed of the machine it runs on.
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        nowUs += 8000;
        return ScriptedPort::read(buffer, count);
    }
};

// The clock reads 8, 16 and 24 ms after the batches, and 16 is still within 20, so a third batch
// starts. The budget counts from the start of each tick: the second tick begins at 24 ms and still
// takes two full batches and the last 10 bytes. The third tick finds nothing.
TEST(ReceivePipeline, ATickPastItsBudgetLeavesTheRestForTheNextTick) {
    LinkState state;
    test::RecordingSink sink;
    ReceivePipeline pipeline(state, sink);
    SlowMachinePort port;
    pipeline.setTickBudget([&] { return port.nowUs; }, 20000);
    port.push(Bytes(5 * 65535 + 10, 0x55));
    pipeline.CommRxProcess(port, RxSwitches{});
    EXPECT_EQ(port.reads.size(), 3u); // 24 ms: past the budget after the third batch
    pipeline.CommRxProcess(port, RxSwitches{});
    pipeline.CommRxProcess(port, RxSwitches{});
    EXPECT_EQ(port.reads, (std::vector<std::size_t>{65535, 65535, 65535, 65535, 65535, 10}));
    EXPECT_EQ(state.counters.rx, 5 * 65535 + 10);
}

// The hex echo kept to what a pane of K characters shows: the newest K
// characters of the whole echo, whatever the batches and the ticks.
TEST(ReceivePipeline, HexEchoKeptToThePaneIsTheNewestPartOfTheWholeEcho) {
    struct Case {
        std::size_t keep;
        std::vector<std::size_t> ticks; // bytes per tick, none emptied in between
        bool charsFirst;                // a character-mode tick comes first
    };
    // The sizes sit around the edges of the window. With 1001 characters, 499 + 1 + 1 bytes give
    // 998, 1000 and then 1002, so the window fills and begins in the middle of a byte's two
    // digits. Ticks of 5 bytes, or 100 after the characters, never fill it.
    const Case cases[] = {
        {65536, {70000}, false},        {65536, {30000, 30000, 10}, false},
        {65536, {10, 40000}, false},    {65536, {5}, false},
        {1001, {499, 1, 1, 600}, false}, {1001, {2000}, true},
        {1001, {100}, true},            {1000, {200000, 3}, true},
    };
    for (const Case& c : cases) {
        // The rig without a limit is the reference: its tail is what the limited one must hold.
        PipelineRig whole;
        PipelineRig kept;
        kept.pipeline.setEchoKeep(c.keep);
        // Runs on across the feeds, so the echo is a moving pattern and a window cut at the wrong
        // place shows up as different text.
        std::uint8_t next = 0;
        auto feed = [&](std::size_t count, bool charMode) {
            Bytes bytes(count);
            for (auto& b : bytes)
                b = next++ % 0x7F; // no lead bytes: character mode gives one per byte
            for (PipelineRig* rig : {&whole, &kept}) {
                rig->switches.basicEcho = true;
                rig->switches.advancedReceive = false;
                rig->switches.charMode = charMode;
                rig->feed(bytes);
            }
        };
        if (c.charsFirst)
            feed(300, true);
        for (const std::size_t count : c.ticks)
            feed(count, false);
        const std::string& all = whole.rx1();
        // An echo shorter than the window must be kept entire.
        const std::size_t shown = std::min(all.size(), c.keep);
        EXPECT_EQ(kept.rx1(), all.substr(all.size() - shown)) << c.keep << " " << c.ticks[0];
        EXPECT_EQ(kept.state.counters.rx, whole.state.counters.rx);
    }
}

// Eight characters hold four bytes, so the first two of six are gone at once. After the text is
// emptied nothing older may return: the window fills again from 07, and only 11 pushes 07 out.
TEST(ReceivePipeline, HexEchoKeptToThePaneStartsAfreshOnceTheRefreshEmptiedIt) {
    PipelineRig rig;
    rig.switches.basicEcho = true;
    rig.pipeline.setEchoKeep(8);
    rig.feed({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(rig.rx1(), "03040506");
    rig.rx1().clear(); // the display refresh took it
    rig.feed({7});
    EXPECT_EQ(rig.rx1(), "07");
    rig.feed({8, 9, 10});
    EXPECT_EQ(rig.rx1(), "0708090A");
    rig.feed({11});
    EXPECT_EQ(rig.rx1(), "08090A0B");
}

TEST(ReceivePipeline, ShortReadCountsOnlyTheBytesDelivered) {
    PipelineRig rig;
    rig.port.push({1, 2, 3});
    rig.port.reportedOverride = 10;  // the driver promised more than it delivered
    rig.pipeline.CommRxProcess(rig.port, rig.switches);
    EXPECT_EQ(rig.state.counters.rx, 3);
    EXPECT_EQ(rig.state.counters.temp, 3);
    EXPECT_EQ(rig.fill(), 3);  // no invented zero bytes were staged
}

// The first ten bytes must survive the feed made while the switch is off. Had the two 0x99 bytes
// been staged, they would lie inside the frame. The raw value 100 is a roll of 1.0.
TEST(ReceivePipeline, StagingKeepsHalfAFrameWhileAdvancedReceiveIsOff) {
    PipelineRig rig;
    const Bytes f = test::flightFrame(100, 0, 0, 0);
    rig.feed(Bytes(f.begin(), f.begin() + 10));
    rig.switches.advancedReceive = false;
    rig.feed({0x99, 0x99});  // not staged
    rig.switches.advancedReceive = true;
    rig.feed(test::concat({Bytes(f.begin() + 10, f.end()), {0}}));
    EXPECT_TRUE(rig.state.telemetry.updated);
    EXPECT_EQ(rig.state.telemetry.roll, 1.0f);
}

TEST(ReceivePipeline, HugeBatchOfFlightFramesDecodesEveryFrame) {
    PipelineRig rig;
    rig.switches.flightWaveShow = true;
    Bytes stream;
    int frames = 0;
    // With frames of 32 bytes the loop ends at 312 frames, 9984 bytes.
    while (stream.size() + 32 <= 10000) {
        const Bytes f = test::flightFrame(static_cast<std::int16_t>(frames), 0, 0, 0);
        stream.insert(stream.end(), f.begin(), f.end());
        ++frames;
    }
    rig.feed(stream);
    rig.feed({0});  // lets the last frame clear the five-byte rule
    EXPECT_EQ(rig.state.wave.next_x, frames);
    EXPECT_EQ(rig.rx2(), "");  // no byte dropped, no resynchronisation
    // Stops the test here on a wrong count, since the loop below indexes by it. Each frame gives
    // twelve samples, and the one at offset 9 carries the frame number in hundredths, so a lost or
    // repeated frame is named.
    ASSERT_EQ(rig.sink.samples.size(), static_cast<std::size_t>(frames) * 12);
    for (int i = 0; i < frames; ++i)
        EXPECT_EQ(rig.sink.samples[static_cast<std::size_t>(i) * 12 + 9].y, i / 100.0f) << i;
    EXPECT_LT(rig.fill(), StagingBuffer::kLimit);
}

// The same stream cut at every point into two batches decodes the same.
TEST(ReceivePipeline, EverySplitPointGivesTheSameResult) {
    // Whole frames are mixed with a stray byte in front, a short hand-written sequence in the
    // middle and an unfinished start at the end, so the cuts also fall where the scanner has to
    // find its place again.
    const Bytes stream = test::concat(
        {{0x12}, test::flightFrame(-200, 100, 1800, 370), test::frame(0xAD, {7, 0x12, 0x34}),
         {0x88, 0xAD, 0x02, 0x01, 0x01, 0x3A}, test::frame(0xA1, {0, 1, 0, 2}), {0x88, 0x00}});
    auto run = [&](std::size_t cut) {
        PipelineRig rig;
        rig.state.frames[0].Enabled = true;
        rig.switches.frameTraces = true;
        rig.switches.waveShow = true;
        rig.switches.fixedFrameTraces = true;
        rig.feed(Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut)));
        rig.feed(Bytes(stream.begin() + static_cast<std::ptrdiff_t>(cut), stream.end()));
        // Pushes out whatever still waits for more bytes, in the same way for every cut.
        rig.feed(Bytes(8, 0x00));
        return std::make_tuple(rig.rx2(), rig.sink.samples, rig.sink.numbers,
                               rig.state.wave.next_x, rig.state.telemetry.voltage);
    };
    const auto whole = run(stream.size());
    // Makes sure the reference decoded something, as equal but empty results would pass the loop
    // below.
    EXPECT_EQ(std::get<2>(whole).size(), 1u);
    EXPECT_EQ(std::get<3>(whole), 1);
    for (std::size_t cut = 0; cut < stream.size(); ++cut)
        EXPECT_EQ(run(cut), whole) << "cut at " << cut;
}

} // namespace
} // namespace torvex
