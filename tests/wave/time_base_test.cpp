// Columns read as time: a fixed sample period, and a clock channel whose
// counter wraps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "wave/sample_store.h"
#include "wave/time_base.h"

namespace torvex::test {
namespace {

TimeBaseSettings channelClock(int bits, bool micros) {
    TimeBaseSettings settings;
    settings.kind = TimeBaseKind::Channel;
    settings.channelBits = bits;
    settings.channelMicros = micros;
    return settings;
}

TEST(TimeBase, ColumnsHaveNoTimeAndAPeriodIsLinear) {
    TimeBase base;
    EXPECT_FALSE(base.active());
    EXPECT_FALSE(base.secondsAt(10));
    TimeBaseSettings period;
    period.kind = TimeBaseKind::Period;
    period.periodMs = 2;
    base.setSettings(period);
    EXPECT_TRUE(base.active());
    EXPECT_DOUBLE_EQ(*base.secondsAt(123), 0.246);
    EXPECT_DOUBLE_EQ(*base.columnAt(0.246), 123);
}

// The counter's true time is known for every sample; the unwrapped clock must
// give it exactly, across wraps, whatever the counter's width and unit.
TEST(TimeBase, ClockChannelUnwrapsItsCounter) {
    struct Case {
        const char* name;
        int bits;
        bool micros;
        double start; // counts
        double step;  // counts per clock sample
        int every;    // a clock sample every `every` columns
        int count;
    };
    const Case cases[] = {
        {"16-bit ms counter, three wraps", 16, false, 60000, 997, 1, 250},
        {"32-bit µs counter across 2^32", 32, true, 4294967296.0 - 50000, 2000, 1, 100},
        {"16-bit ms, clock on every third column", 16, false, 65000, 10, 3, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double modulus = std::ldexp(1.0, c.bits);
        const double unit = c.micros ? 1e-6 : 1e-3;
        SampleStore clock;
        for (int k = 0; k < c.count; ++k)
            clock.append(k * c.every, std::fmod(c.start + k * c.step, modulus));
        TimeBase base;
        base.setSettings(channelClock(c.bits, c.micros));
        base.setClock(&clock);
        for (int k = 0; k < c.count; ++k) {
            const double expected = (c.start + k * c.step) * unit;
            ASSERT_NEAR(*base.secondsAt(k * c.every), expected, 1e-9) << "sample " << k;
        }
        // Between two clock samples a column is placed on the straight line.
        if (c.every > 1)
            EXPECT_NEAR(*base.secondsAt(c.every + 1), (c.start + c.step + c.step / c.every) * unit,
                        1e-9);
        // And back: the column of a time.
        EXPECT_NEAR(*base.columnAt((c.start + 7 * c.step) * unit), 7 * c.every, 1e-6);
        // Beyond the last sample the clock runs on at its last rate.
        EXPECT_NEAR(*base.secondsAt((c.count - 1 + 2) * c.every),
                    (c.start + (c.count + 1) * c.step) * unit, 1e-9);
    }
}

TEST(TimeBase, ClockKeepsCountingAsNewSamplesComeAndOldOnesAreDropped) {
    SampleStore clock;
    clock.setLimit(100);
    TimeBase base;
    base.setSettings(channelClock(16, false));
    base.setClock(&clock);
    double raw = 65000;
    for (int k = 0; k < 1000; ++k) {
        clock.append(k, raw);
        raw = std::fmod(raw + 50, 65536.0);
        // Asked now and then, as the axis does at a replot.
        if (k % 37 == 0)
            ASSERT_NEAR(*base.secondsAt(k), (65000 + 50.0 * k) * 1e-3, 1e-9) << k;
    }
    EXPECT_NEAR(*base.secondsAt(999), (65000 + 50.0 * 999) * 1e-3, 1e-9);
    // A clear starts the clock afresh.
    clock.clear();
    base.reset();
    clock.append(0, 5);
    clock.append(1, 6);
    EXPECT_NEAR(*base.secondsAt(1), 0.006, 1e-12);
}

TEST(TimeBase, AStepBackIsARestartNotAWrap) {
    SampleStore clock;
    for (const double raw : {1000.0, 1010.0, 1020.0, 3.0, 13.0})
        clock.append(clock.size(), raw);
    TimeBase base;
    base.setSettings(channelClock(32, false));
    base.setClock(&clock);
    // The restart's step is taken as the last one, and the clock runs on from there.
    EXPECT_NEAR(*base.secondsAt(3), 1.030, 1e-12);
    EXPECT_NEAR(*base.secondsAt(4), 1.040, 1e-12);
}

TEST(TimeBase, WithoutClockSamplesThereIsNoTime) {
    SampleStore clock;
    TimeBase base;
    base.setSettings(channelClock(32, false));
    EXPECT_FALSE(base.secondsAt(3));
    base.setClock(&clock);
    EXPECT_FALSE(base.secondsAt(3));
    clock.append(3, 500);
    EXPECT_NEAR(*base.secondsAt(3), 0.5, 1e-12);
    EXPECT_NEAR(*base.secondsAt(10), 0.5, 1e-12); // one sample tells no rate
}

TEST(TimeBase, TheCsvClockAgreesWithTheChartsClock) {
    SampleStore clock;
    clock.setLimit(50);
    for (int k = 0; k < 300; ++k)
        clock.append(2 * k, std::fmod(65500 + 20.0 * k, 65536.0));
    TimeBase base;
    base.setSettings(channelClock(16, false));
    base.setClock(&clock);
    (void)base.secondsAt(0); // the chart began unwrapping before the limit dropped samples
    for (int k = 300; k < 400; ++k) {
        clock.append(2 * k, std::fmod(65500 + 20.0 * k, 65536.0));
        (void)base.secondsAt(2 * k);
    }
    const SampleSnapshot snapshot = clock.snapshot();
    SnapshotClock csv(base.settings(), &snapshot, base.secondsAt(snapshot.keyAt(0)));
    for (std::int64_t column = snapshot.keyAt(0); column < 800; column += 3)
        ASSERT_NEAR(*csv.secondsAt(column), *base.secondsAt(double(column)), 1e-9) << column;
}

TEST(TimeBase, TimeTextTakesTheUnitOfTheSpanAndTheDecimalsOfTheResolution) {
    EXPECT_EQ(timeText(0.246, 3.0, 0.002), "0.246 s");
    EXPECT_EQ(timeText(0.25, 0.5, 0.05), "250 ms");
    EXPECT_EQ(timeText(0.0004, 0.0005, 0.00001), "400 \xC2\xB5s");
    EXPECT_EQ(timeText(1.5, 1.0, 0.5), "1.5 s");
}

// A held view past the history limit refuses the clock's samples; the columns
// run on through the refused ones, so the wraps they hid are counted from them.
TEST(TimeBase, WrapsHiddenInColumnsThatWereNotStoredAreCounted) {
    constexpr double kMsPerColumn = 10;
    const auto rawAt = [](int column) { return std::fmod(column * kMsPerColumn, 65536.0); };
    SampleStore clock;
    clock.setLimit(1000);
    TimeBase base;
    base.setSettings(channelClock(16, false));
    base.setClock(&clock);
    int column = 0;
    for (; column < 1000; ++column)
        clock.append(column, rawAt(column));
    ASSERT_NEAR(*base.secondsAt(999), 9.99, 1e-9);
    clock.setKept(true); // held: the store keeps 2000 and refuses the rest
    for (; column < 1000 + 1000 + 10242; ++column)
        clock.append(column, rawAt(column));
    ASSERT_GT(clock.refused(), 10000);
    const int lastKept = clock.keyAt(clock.size() - 1);
    (void)base.secondsAt(lastKept); // the chart drew the held view
    clock.setKept(false);
    for (int k = 0; k < 50; ++k, ++column)
        clock.append(column, rawAt(column));

    const int afterGap = clock.keyAt(clock.upperBound(lastKept));
    ASSERT_GT((afterGap - lastKept) * kMsPerColumn, 65536) << "a gap of more than one wrap";
    EXPECT_NEAR(*base.secondsAt(afterGap) - *base.secondsAt(lastKept),
                (afterGap - lastKept) * kMsPerColumn / 1000, 1e-9);
    EXPECT_NEAR(*base.secondsAt(column - 1), (column - 1) * kMsPerColumn / 1000, 1e-9);
    // The CSV's clock walks the same samples and agrees.
    const SampleSnapshot snapshot = clock.snapshot();
    SnapshotClock csv(base.settings(), &snapshot, base.secondsAt(snapshot.keyAt(0)));
    for (const int at : {snapshot.keyAt(0), lastKept, afterGap, column - 1})
        EXPECT_NEAR(*csv.secondsAt(at), at * kMsPerColumn / 1000, 1e-9) << at;
}

// Before the clock's first sample nothing tells the time: no time is made up there.
TEST(TimeBase, NoTimeBeforeTheClocksFirstSample) {
    SampleStore clock;
    for (int k = 0; k < 10; ++k)
        clock.append(100 + k, 5000 + 10.0 * k);
    TimeBase base;
    base.setSettings(channelClock(32, false));
    base.setClock(&clock);
    EXPECT_FALSE(base.secondsAt(99));
    EXPECT_FALSE(base.secondsAt(0));
    EXPECT_NEAR(*base.secondsAt(100), 5.0, 1e-12);
    EXPECT_EQ(base.firstTimedColumn(), 100);
    EXPECT_FALSE(base.columnAt(4.99));
    EXPECT_NEAR(*base.columnAt(5.0), 100, 1e-9);
    const SampleSnapshot snapshot = clock.snapshot();
    SnapshotClock csv(base.settings(), &snapshot);
    EXPECT_FALSE(csv.secondsAt(50));
    EXPECT_NEAR(*csv.secondsAt(101), 5.01, 1e-12);
}

} // namespace
} // namespace torvex::test
