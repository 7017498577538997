// The block store of a curve's samples.

#include <gtest/gtest.h>

#include "ui/wave/sample_store.h"

namespace torvex::test {
namespace {

// Checks that samples split over fixed-size blocks behave as one sequence ordered by x. The helper
// stores x as key and -x as value, so in a freshly filled store index, key and value vouch for
// each other. Sizes and indices are built from the block size to land on either side of a block
// edge.
constexpr int kBlock = SampleStore::kBlockSize;

SampleStore filled(int count) {
    SampleStore store;
    for (int x = 0; x < count; ++x)
        EXPECT_TRUE(store.append(x, -x));
    return store;
}

TEST(SampleStore, KeepsEverySampleAcrossBlocks) {
    const SampleStore store = filled(3 * kBlock + 5);
    ASSERT_EQ(store.size(), 3 * kBlock + 5);
    // First sample, both sides of the first block edge, a place inside the third block, and the
    // last sample.
    for (int i : {0, kBlock - 1, kBlock, 2 * kBlock + 7, 3 * kBlock + 4}) {
        EXPECT_EQ(store.at(i).key, i);
        EXPECT_EQ(store.at(i).value, -i);
    }
}

TEST(SampleStore, BoundsFindTheWindowEdges) {
    SampleStore store = filled(2 * kBlock);
    // Size is now 2 * kBlock + 1, and the last two samples share a key: the lower bound gives the
    // first of them, the upper bound the index after both.
    store.append(2 * kBlock - 1, 7); // a second sample in the last column
    EXPECT_EQ(store.lowerBound(-10), 0);
    EXPECT_EQ(store.lowerBound(kBlock), kBlock);
    EXPECT_EQ(store.lowerBound(kBlock - 0.5), kBlock);
    EXPECT_EQ(store.upperBound(kBlock), kBlock + 1);
    EXPECT_EQ(store.lowerBound(2 * kBlock - 1), 2 * kBlock - 1);
    EXPECT_EQ(store.upperBound(2 * kBlock - 1), store.size());
    EXPECT_EQ(store.lowerBound(1e12), store.size());
    EXPECT_EQ(SampleStore().lowerBound(0), 0);
}

TEST(SampleStore, CopiesARangeThatCrossesBlocks) {
    const SampleStore store = filled(3 * kBlock);
    QCPGraphDataContainer out;
    out.add(QCPGraphData(-5, 0)); // replaced, not kept
    store.copyTo(kBlock - 3, 2 * kBlock + 3, out);
    // The end index is excluded: three samples from the first block, the whole second, three from
    // the third.
    ASSERT_EQ(out.size(), kBlock + 6);
    int expected = kBlock - 3;
    for (auto it = out.constBegin(); it != out.constEnd(); ++it, ++expected)
        ASSERT_EQ(it->key, expected);
    store.copyTo(-4, 2, out); // clipped to the store
    EXPECT_EQ(out.size(), 2);
    store.copyTo(5, 5, out);
    EXPECT_TRUE(out.isEmpty());
}

TEST(SampleStore, RefusesAStepBackInXAndStartsOverAfterClear) {
    SampleStore store = filled(10);
    EXPECT_TRUE(store.append(9, 1)); // same column again is fine
    EXPECT_FALSE(store.append(3, 1));
    // 10 filled plus the repeated column; the refused sample left nothing behind.
    EXPECT_EQ(store.size(), 11);
    store.clear();
    EXPECT_EQ(store.size(), 0);
    EXPECT_TRUE(store.append(3, 1));
    EXPECT_EQ(store.at(0).key, 3);
}

} // namespace
} // namespace torvex::test
