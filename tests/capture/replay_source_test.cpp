// The replay's byte source hands out what the capture received up to the
// time it has reached, and the replay clock turns steady time into capture
// time at every pace, through pauses and changes of pace.

#include <gtest/gtest.h>

#include "capture/capture_reader.h"
#include "capture/capture_scan.h"
#include "capture/capture_writer.h"
#include "capture/replay_clock.h"
#include "capture/replay_source.h"
#include "link/receive_pipeline.h"

namespace torvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Received 3 bytes at 0 ms, sent 2 at 10 ms, received 4 at 40 ms and 5 at 80 ms.
Bytes sampleCapture() {
    std::string header(kCaptureMagic.begin(), kCaptureMagic.end());
    capture_bytes::putU16(header, kCaptureVersion);
    capture_bytes::putU16(header, 0);
    capture_bytes::putU64(header, 0);
    capture_bytes::putU16(header, static_cast<std::uint16_t>(CaptureEnd::GroundStation));
    const auto record = [&](std::uint64_t t, Direction d, std::vector<std::uint8_t> bytes) {
        capture_bytes::putU64(header, t);
        header.push_back(static_cast<char>(d));
        capture_bytes::putU32(header, static_cast<std::uint32_t>(bytes.size()));
        header.append(bytes.begin(), bytes.end());
    };
    record(0, Direction::Received, {1, 2, 3});
    record(10'000, Direction::Sent, {0xEE, 0xEE});
    record(40'000, Direction::Received, {4, 5, 6, 7});
    record(80'000, Direction::Received, {8, 9, 10, 11, 12});
    return {header.begin(), header.end()};
}

// The source over the file read in small pieces, as a slow stick hands them out.
ReplaySource sourceOf(const Bytes& bytes) {
    MemoryByteFile scanned(bytes);
    const CaptureSummary summary = scanCapture(scanned);
    EXPECT_EQ(summary.status, CaptureStatus::Complete);
    return ReplaySource(std::make_unique<MemoryByteFile>(bytes, 5), summary);
}

std::vector<std::uint8_t> take(ReplaySource& source, std::size_t most = 100) {
    std::vector<std::uint8_t> out(most);
    out.resize(source.read(out.data(), out.size()));
    return out;
}

class NoSink : public RxSink {
public:
    void addSample(int, double, double) override {}
    void setDebugLed(int, bool) override {}
    void setDebugNumber(int, int) override {}
};

// At the fastest pace the receive tick takes what the source has read
// ahead, in batches as from a port, not one batch a tick.
TEST(ReplaySource, AtTheFastestPaceATickTakesEverythingReadAheadInBatches) {
    std::string file(kCaptureMagic.begin(), kCaptureMagic.end());
    capture_bytes::putU16(file, kCaptureVersion);
    capture_bytes::putU16(file, 0);
    capture_bytes::putU64(file, 0);
    capture_bytes::putU16(file, static_cast<std::uint16_t>(CaptureEnd::GroundStation));
    constexpr int kRecords = 40;
    constexpr std::uint32_t kRecordBytes = 60'000;
    for (int r = 0; r < kRecords; ++r) {
        capture_bytes::putU64(file, static_cast<std::uint64_t>(r) * 1000);
        file.push_back(static_cast<char>(Direction::Received));
        capture_bytes::putU32(file, kRecordBytes);
        file.append(kRecordBytes, static_cast<char>(r));
    }
    const Bytes capture(file.begin(), file.end());
    ReplaySource source = sourceOf(capture);
    LinkState state;
    NoSink sink;
    ReceivePipeline pipeline(state, sink);
    int ticks = 0;
    std::int32_t firstTick = 0;
    while (!source.finished() && ticks < 100) {
        source.releaseUpTo(ReplayClock::kEverything);
        pipeline.CommRxProcess(source, RxSwitches{});
        if (++ticks == 1)
            firstTick = state.counters.rx;
    }
    EXPECT_GE(firstTick, 1024 * 1024); // sixteen batches and more in one tick
    EXPECT_EQ(state.counters.rx, kRecords * static_cast<std::int32_t>(kRecordBytes));
    EXPECT_LE(ticks, 3);
}

TEST(ReplaySource, HoldsOnlyWhatWasReceivedUpToTheReleasedTime) {
    const Bytes capture = sampleCapture();
    ReplaySource source = sourceOf(capture);
    EXPECT_EQ(source.totalBytes(), 12u);
    EXPECT_EQ(source.durationUs(), 80'000u);
    EXPECT_EQ(source.bytesWaiting(), 0);

    source.releaseUpTo(9'999);
    EXPECT_EQ(source.takeBytesSent(), 0u);
    source.releaseUpTo(39'999);
    // The write at 10 ms counts once its time has come, as the port counted it.
    EXPECT_EQ(source.takeBytesSent(), 2u);
    EXPECT_EQ(source.takeBytesSent(), 0u);
    EXPECT_EQ(source.bytesWaiting(), 3);
    EXPECT_EQ(take(source), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(source.bytesWaiting(), 0);

    source.releaseUpTo(80'000);
    EXPECT_EQ(source.bytesWaiting(), 9);
    // A read smaller than a record leaves the rest waiting, across records.
    EXPECT_EQ(take(source, 6), (std::vector<std::uint8_t>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(source.readTimeUs(), 80'000u);
    EXPECT_FALSE(source.finished());
    EXPECT_EQ(take(source), (std::vector<std::uint8_t>{10, 11, 12}));
    EXPECT_TRUE(source.finished());
    EXPECT_EQ(source.readBytes(), 12u);
    EXPECT_EQ(take(source).size(), 0u);
}

TEST(ReplaySource, GoingBackInTimeKeepsARecordAlreadyStartedWaiting) {
    const Bytes capture = sampleCapture();
    ReplaySource source = sourceOf(capture);
    source.releaseUpTo(ReplayClock::kEverything);
    EXPECT_EQ(take(source, 5), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    source.releaseUpTo(0);
    EXPECT_EQ(source.bytesWaiting(), 2);
    EXPECT_EQ(take(source), (std::vector<std::uint8_t>{6, 7}));
    EXPECT_EQ(source.bytesWaiting(), 0);
}

constexpr std::int64_t kSecond = 1'000'000;

TEST(ReplayClock, EachPaceRunsItsMultipleOfTheSteadyClock) {
    const struct {
        ReplayPace pace;
        std::uint64_t afterOneSecond;
    } cases[] = {{ReplayPace::AsRecorded, 1 * kSecond},
                 {ReplayPace::Double, 2 * kSecond},
                 {ReplayPace::Tenfold, 10 * kSecond},
                 {ReplayPace::Fastest, ReplayClock::kEverything}};
    for (const auto& c : cases) {
        ReplayClock clock;
        clock.setPace(c.pace, 0, 0);
        clock.start(5 * kSecond);
        EXPECT_EQ(clock.position(5 * kSecond),
                  c.pace == ReplayPace::Fastest ? ReplayClock::kEverything : 0u);
        EXPECT_EQ(clock.position(6 * kSecond), c.afterOneSecond) << static_cast<int>(c.pace);
        // A clock read before the start is the start.
        if (c.pace != ReplayPace::Fastest) {
            EXPECT_EQ(clock.position(4 * kSecond), 0u);
        }
    }
}

TEST(ReplayClock, APauseHoldsThePositionAndAResumeGoesOnFromIt) {
    ReplayClock clock;
    clock.start(0);
    clock.pause(3 * kSecond, 0);
    EXPECT_TRUE(clock.paused());
    EXPECT_EQ(clock.position(3 * kSecond), 3u * kSecond);
    EXPECT_EQ(clock.position(60 * kSecond), 3u * kSecond);
    clock.pause(61 * kSecond, 0); // a second pause changes nothing
    clock.resume(100 * kSecond);
    EXPECT_EQ(clock.position(101 * kSecond), 4u * kSecond);
    // A pace changed while paused applies from the resume on.
    clock.pause(101 * kSecond, 0);
    clock.setPace(ReplayPace::Tenfold, 150 * kSecond, 0);
    EXPECT_EQ(clock.position(160 * kSecond), 4u * kSecond);
    clock.resume(200 * kSecond);
    EXPECT_EQ(clock.position(201 * kSecond), 14u * kSecond);
}

TEST(ReplayClock, AChangeOfPaceGoesOnFromWhereTheReplayIs) {
    ReplayClock clock;
    clock.start(0);
    clock.setPace(ReplayPace::Double, 2 * kSecond, 0);
    EXPECT_EQ(clock.position(3 * kSecond), 4u * kSecond);
    clock.setPace(ReplayPace::Fastest, 3 * kSecond, 0);
    EXPECT_EQ(clock.position(3 * kSecond), ReplayClock::kEverything);
    // The fastest pace has no time of its own: it goes on from the last byte taken.
    clock.setPace(ReplayPace::AsRecorded, 4 * kSecond, 9 * kSecond);
    EXPECT_EQ(clock.position(5 * kSecond), 10u * kSecond);
    clock.setPace(ReplayPace::Fastest, 5 * kSecond, 0);
    clock.pause(6 * kSecond, 12 * kSecond);
    EXPECT_EQ(clock.position(7 * kSecond), 12u * kSecond);
}

} // namespace
} // namespace torvex
