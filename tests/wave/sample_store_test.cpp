// The block store of a curve's samples.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "wave/outlier_fence.h"
#include "wave/sample_store.h"

namespace torvex::test {
namespace {

// Checks a store of (column, value) samples: what it accepts, how it finds columns, what it costs
// in memory, and which values its range queries count. Most tests append columns 0, 1, 2 and so
// on, so the expected index, column and value follow from plain arithmetic, or from a walk with
// valueAt. Sizes are written in terms of the block size so that samples and ranges cross block
// edges. Once a limit has dropped samples, index 0 is the oldest sample still held, and a column
// is found at its number less dropped().
constexpr int kBlock = SampleStore::kBlockSize;

// Gives column x the value -x, so that a mix-up of key and value shows at every index but 0.
SampleStore filled(int count) {
    SampleStore store;
    for (int x = 0; x < count; ++x)
        EXPECT_TRUE(store.append(x, -x));
    return store;
}

TEST(SampleStore, KeepsEverySampleAcrossBlocks) {
    const SampleStore store = filled(3 * kBlock + 5);
    ASSERT_EQ(store.size(), 3 * kBlock + 5);
    for (int i : {0, kBlock - 1, kBlock, 2 * kBlock + 7, 3 * kBlock + 4}) {
        EXPECT_EQ(store.keyAt(i), i);
        EXPECT_EQ(store.valueAt(i), -i);
    }
}

TEST(SampleStore, BoundsFindTheWindowEdges) {
    SampleStore store = filled(2 * kBlock);
    store.append(2 * kBlock - 1, 7); // a second sample in the last column
    // lowerBound gives the first index whose column is not below the argument, upperBound the
    // first whose column is above it. The doubled last column therefore spans two indices, from 2
    // * kBlock - 1 up to size(), which is 2 * kBlock + 1.
    EXPECT_EQ(store.lowerBound(-10), 0);
    EXPECT_EQ(store.lowerBound(kBlock), kBlock);
    EXPECT_EQ(store.lowerBound(kBlock - 0.5), kBlock);
    EXPECT_EQ(store.upperBound(kBlock), kBlock + 1);
    EXPECT_EQ(store.lowerBound(2 * kBlock - 1), 2 * kBlock - 1);
    EXPECT_EQ(store.upperBound(2 * kBlock - 1), store.size());
    EXPECT_EQ(store.lowerBound(1e12), store.size());
    EXPECT_EQ(SampleStore().lowerBound(0), 0);
}

TEST(SampleStore, RefusesAStepBackInXAndStartsOverAfterClear) {
    SampleStore store = filled(10);
    EXPECT_TRUE(store.append(9, 1)); // same column again is fine
    EXPECT_FALSE(store.append(3, 1));
    // The ten samples and the repeated column 9; the refused one left nothing behind.
    EXPECT_EQ(store.size(), 11);
    store.clear();
    EXPECT_EQ(store.size(), 0);
    // Column 3 was refused a moment ago. It is taken now because clear() also forgets the last
    // column that new ones are measured against.
    EXPECT_TRUE(store.append(3, 1));
    EXPECT_EQ(store.keyAt(0), 3);
}

TEST(SampleStore, TakesOnlyWholeColumnNumbers) {
    SampleStore store;
    EXPECT_FALSE(store.append(0.5, 1));
    // A whole number, but above 2147483647, the largest a signed 32-bit integer holds.
    EXPECT_FALSE(store.append(3e9, 1));
    EXPECT_FALSE(store.append(std::nan(""), 1));
    EXPECT_TRUE(store.append(-2, 1));
    EXPECT_EQ(store.size(), 1);
}

TEST(SampleStore, KeepsEveryValueExactlyWhetherItFitsAFloatOrNot) {
    SampleStore store;
    // The first four survive a trip through float unchanged. 0.1 would be rounded, 1e300 would
    // overflow and -1e-310 would become zero, so these must be held as doubles.
    const std::vector<double> values = {1,   -32768, 0.5,          static_cast<double>(3.7f),
                                        0.1, 1e300,  std::nan(""), -1e-310};
    // The second round puts values that fit a float after ones that do not, so both orders are
    // covered.
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < values.size(); ++i)
            store.append(store.size(), values[i]);
    for (int i = 0; i < store.size(); ++i) {
        const double expected = values[static_cast<std::size_t>(i) % values.size()];
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(store.valueAt(i))) << i;
        else
            EXPECT_EQ(store.valueAt(i), expected) << i;
        EXPECT_EQ(store.keyAt(i), i);
    }
}

TEST(SampleStore, FloatValuesCostEightBytesAndOthersTwelve) {
    // A whole number of blocks, so no partly filled block at the end raises the bytes per sample.
    constexpr int kCount = 40 * kBlock;
    SampleStore narrow;
    SampleStore wide;
    for (int x = 0; x < kCount; ++x) {
        narrow.append(x, static_cast<float>(x % 2000) / 100.0f); // a flight roll, say
        // The same figures divided as doubles: 0.01, for one, has no exact float. The four bytes
        // more per sample are the difference between a double and a float.
        wide.append(x, (x % 2000) / 100.0);
    }
    const double narrowPerSample = static_cast<double>(narrow.bytesHeld()) / kCount;
    const double widePerSample = static_cast<double>(wide.bytesHeld()) / kCount;
    EXPECT_GE(narrowPerSample, 8.0);
    EXPECT_LT(narrowPerSample, 8.1);
    EXPECT_GE(widePerSample, 12.0);
    EXPECT_LT(widePerSample, 12.1);
}

TEST(SampleStore, LimitKeepsExactlyTheNewestSamplesAndFreesWholeBlocks) {
    constexpr int kLimit = 2 * kBlock + 100;
    SampleStore store;
    store.setLimit(kLimit);
    const int count = 7 * kBlock + 33;
    for (int x = 0; x < count; ++x)
        store.append(x, x * 0.25);
    ASSERT_EQ(store.size(), kLimit);
    EXPECT_EQ(store.dropped(), count - kLimit);
    for (int i : {0, 1, kBlock, kLimit - 1}) {
        // With 7 * kBlock + 33 appended and 2 * kBlock + 100 kept, 5 * kBlock - 67 samples are
        // dropped, and that is also the column now at index 0.
        EXPECT_EQ(store.keyAt(i), count - kLimit + i);
        EXPECT_EQ(store.valueAt(i), (count - kLimit + i) * 0.25);
    }
    EXPECT_EQ(store.lowerBound(count - kLimit - 1), 0);
    EXPECT_EQ(store.lowerBound(count - 1), kLimit - 1);
    // The blocks of the samples kept, no more.
    SampleStore one;
    one.append(0, 0);
    // The store holding one sample stands for the cost of one block. The samples kept may start
    // and end inside a block: here 67 lie in the first, two blocks are full and 33 lie in the
    // last, which makes four, or kLimit / kBlock + 2.
    EXPECT_LE(store.bytesHeld(), static_cast<std::size_t>(kLimit / kBlock + 2) * one.bytesHeld());

    store.setLimit(10); // a smaller limit drops the surplus at once
    ASSERT_EQ(store.size(), 10);
    EXPECT_EQ(store.keyAt(0), count - 10);
    // Zero means no limit: the next append brings the size to 11 instead of pushing out the
    // oldest.
    store.setLimit(0);
    store.append(count, 1);
    EXPECT_EQ(store.size(), 11);
}

// The ranges the summaries give equal a walk over the samples.
TEST(SampleStore, ValueRangeOfAnyIndexRangeMatchesAWalk) {
    // A fixed seed, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1000, 1000);
    SampleStore store;
    store.setLimit(3 * kBlock + 500);
    for (int x = 0; x < 5 * kBlock; ++x)
        store.append(x, x % 977 == 0 ? std::nan("") : value(random));
    // Among them are a start below zero, which counts as 0, and an empty range, which must give an
    // empty result.
    const std::vector<std::pair<int, int>> ranges = {
        {0, store.size()}, {0, 1},
        {5, 300},          {255, 257},
        {256, 512},        {kBlock - 600, kBlock + 700},
        {100, 3 * kBlock}, {store.size() - 3, store.size()},
        {-5, 3},           {10, 10}};
    for (const auto& [first, end] : ranges) {
        ValueRange walked;
        for (int i = std::max(first, 0); i < std::min(end, store.size()); ++i)
            if (!std::isnan(store.valueAt(i)))
                walked.add(store.valueAt(i));
        const ValueRange summed = store.valueRange(first, end);
        EXPECT_EQ(summed.empty(), walked.empty()) << first << " " << end;
        if (!walked.empty()) {
            EXPECT_EQ(summed.low, walked.low) << first << " " << end;
            EXPECT_EQ(summed.high, walked.high) << first << " " << end;
        }
    }
    // The range of all values must cover only the samples still held, not extremes that the limit
    // has dropped.
    const ValueRange all = store.allValues();
    const ValueRange walked = store.valueRange(0, store.size());
    EXPECT_EQ(all.low, walked.low);
    EXPECT_EQ(all.high, walked.high);
}

// Outliers left out: every range, whole blocks, runs and partial runs alike,
// counts what a walk skipping them counts; samples appended later count
// whatever their value, also after a block is widened for one.
TEST(SampleStore, LeftOutOutliersCountNowhereButLaterSamplesDo) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-1000, 1000);
    SampleStore store;
    store.setLimit(3 * kBlock + 500); // the oldest block is held only in part
    for (int x = 0; x < 5 * kBlock; ++x)
        store.append(x, x % 1999 == 0 ? 3.4e38f : x % 2003 == 0 ? -1e30 : value(random));
    const ValueRange kept{-1000, 1000};
    store.leaveOutOutliers(kept);
    const std::int64_t droppedBefore = store.dropped();
    const int heldBefore = store.size();
    // The store is already at its limit, so each of these three appends drops one old sample and
    // moves the others down by one index.
    store.append(5 * kBlock, 5e6f);    // beyond the band, but new
    store.append(5 * kBlock + 1, 0.1); // not a float: the last block becomes a wide one
    store.append(5 * kBlock + 2, -7e6);
    // The limit dropped as many old samples: the new ones start here.
    const int firstNew = heldBefore - static_cast<int>(store.dropped() - droppedBefore);
    ASSERT_EQ(firstNew, store.size() - 3);

    const auto walk = [&](int first, int end) {
        ValueRange walked;
        for (int i = std::max(first, 0); i < std::min(end, store.size()); ++i) {
            const double y = store.valueAt(i);
            // Being left out depends on when a sample came as well as on its value: the new 5e6
            // and -7e6 lie outside the band too, yet they count.
            const bool outlier = i < firstNew && (y < kept.low || y > kept.high);
            if (!std::isnan(y) && !outlier)
                walked.add(y);
        }
        return walked;
    };
    const int size = store.size();
    const std::vector<std::pair<int, int>> ranges = {
        {0, size},         {0, 1},
        {1990, 2010},      {255, 257},
        {1792, 2048},      {kBlock - 600, kBlock + 700},
        {100, 3 * kBlock}, {size - 5, size},
        {size - 2, size},  {firstNew - 300, firstNew}};
    for (const auto& [first, end] : ranges) {
        const ValueRange walked = walk(first, end);
        const ValueRange summed = store.valueRange(first, end);
        ASSERT_FALSE(walked.empty());
        EXPECT_EQ(summed.low, walked.low) << first << " " << end;
        EXPECT_EQ(summed.high, walked.high) << first << " " << end;
    }
    EXPECT_EQ(store.allValues().low, -7e6);
    EXPECT_EQ(store.allValues().high, 5e6);
    EXPECT_LE(store.valueRange(0, firstNew).high, 1000);
    EXPECT_GE(store.valueRange(0, firstNew).low, -1000);
    // Left out of the ranges only: the sample itself is still stored and read back unchanged,
    // column 79960 at index 79960 - dropped().
    EXPECT_DOUBLE_EQ(store.valueAt(1999 * 40 - static_cast<int>(store.dropped())), 3.4e38f);

    // A new choice replaces the old one: with the whole line kept, all count again.
    store.leaveOutOutliers({-INFINITY, INFINITY});
    EXPECT_EQ(store.allValues().high, double(3.4e38f));
    EXPECT_EQ(store.allValues().low, -1e30);
}

// What the value axis ignores on request: only values far beyond all others.
TEST(OutlierFence, SetsAsideOnlyValuesFarBeyondTheRest) {
    const auto sine = [](int x) { return std::sin(x * 0.01); };
    const auto square = [](int x) { return x % 10 < 2 ? 100.0 : 0.0; };
    struct Case {
        const char* what;
        std::function<double(int)> value;
        int count;
        std::vector<double> inside;
        std::vector<double> outside;
    };
    // The values in `inside` must lie within the fence, those in `outside` beyond it. They need
    // not be samples: 1 never occurs in the small sine, but must fall outside because the fence
    // follows the spread of the curve. An empty `outside` marks a curve where nothing may be set
    // aside, such as the square wave, whose upper level is a fifth of its samples.
    const std::vector<Case> cases = {
        {"a sine and one corrupted float",
         [&](int x) { return x == 700 ? double(3.4e38f) : sine(x); },
         5000,
         {-1, 1},
         {3.4e38}},
        {"a sine and one huge negative value",
         [&](int x) { return x == 10 ? -1e20 : sine(x); },
         5000,
         {-1, 1},
         {-1e20}},
        {"a square wave at 20 % duty: both levels are values", square, 5000, {0, 100}, {}},
        {"a constant and a corrupted value",
         [](int x) { return x == 3 ? 1e30 : 5.0; },
         400,
         {5},
         {1e30}},
        {"a spike in a few samples", [](int x) { return x == 2 ? 1e30 : x; }, 5, {0, 4}, {1e30}},
        {"a small sine keeps its small steps",
         [&](int x) { return 1e-6 * sine(x); },
         5000,
         {-1e-6, 1e-6},
         {1}},
        {"gaps count for nothing",
         [&](int x) { return x % 3      ? std::nan("")
                             : x == 300 ? 1e25
                                        : sine(x); },
         3000,
         {-1, 1},
         {1e25}},
        {"two values: nothing to tell an outlier by",
         [](int x) { return x ? 1e38 : 0; },
         2,
         {0, 1e38},
         {}},
        {"an empty curve", [](int) { return 0.0; }, 0, {1e300}, {}},
    };
    for (const Case& c : cases) {
        SampleStore store;
        for (int x = 0; x < c.count; ++x)
            store.append(x, c.value(x));
        // The fence includes its ends, and with no samples it must still admit 1e300.
        const ValueRange fence = outlierFence(store);
        for (const double v : c.inside)
            EXPECT_TRUE(v >= fence.low && v <= fence.high) << c.what << ": " << v;
        for (const double v : c.outside)
            EXPECT_FALSE(v >= fence.low && v <= fence.high) << c.what << ": " << v;
    }
}

// A snapshot taken for an export reads the same samples whatever the store does next.
TEST(SampleStore, SnapshotIsUntouchedByLaterAppendsWideningDropsAndClear) {
    SampleStore store;
    for (int x = 0; x < kBlock + 10; ++x)
        store.append(x, x);
    const SampleSnapshot shot = store.snapshot();
    // Each step from here changes the store in another way. The snapshot must keep its kBlock + 10
    // samples through all of them, including those of the last block, which this append converts.
    store.append(kBlock + 10, 0.1); // widens the last block
    store.setLimit(5);
    store.append(kBlock + 11, 2);
    store.clear();
    ASSERT_EQ(shot.size(), kBlock + 10);
    for (int i : {0, kBlock - 1, kBlock, kBlock + 9}) {
        EXPECT_EQ(shot.keyAt(i), i);
        EXPECT_EQ(shot.valueAt(i), i);
    }
}

} // namespace
} // namespace torvex::test
