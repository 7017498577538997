// The chart's copy of a curve's stored samples into its drawing data.

#include <gtest/gtest.h>

#include "ui/wave/chart/curve_samples.h"
#include "wave/sample_store.h"

namespace torvex::test {
namespace {

constexpr int kBlock = SampleStore::kBlockSize;

SampleStore filled(int count) {
    SampleStore store;
    for (int x = 0; x < count; ++x)
        EXPECT_TRUE(store.append(x, -x));
    return store;
}

TEST(SampleStore, CopiesARangeThatCrossesBlocks) {
    const SampleStore store = filled(3 * kBlock);
    QCPGraphDataContainer out;
    out.add(QCPGraphData(-5, 0)); // replaced, not kept
    copySamples(store, kBlock - 3, 2 * kBlock + 3, out);
    ASSERT_EQ(out.size(), kBlock + 6);
    int expected = kBlock - 3;
    for (auto it = out.constBegin(); it != out.constEnd(); ++it, ++expected)
        ASSERT_EQ(it->key, expected);
    copySamples(store, -4, 2, out); // clipped to the store
    EXPECT_EQ(out.size(), 2);
    copySamples(store, 5, 5, out);
    EXPECT_TRUE(out.isEmpty());
}

} // namespace
} // namespace torvex::test
