// The figures of a curve's samples, known answers.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "wave/curve_statistics.h"
#include "wave/sample_store.h"

namespace torvex::test {
namespace {

// Feeds short lists of values through a SampleStore into statisticsOf and compares the count and
// five figures with known answers. Gaps (NaN) are not counted, so a curve of nothing but gaps
// gives count 0 and NaN elsewhere, just like an empty one.
TEST(CurveStatistics, KnownAnswers) {
    struct Case {
        const char* name;
        std::vector<double> values;
        int count;
        double mean, stdDev, rms, min, max;
    };
    // The deviation divides by the count, not by one less: for -2, 2, -2, 2 the squares sum to 16,
    // and 16 / 4 = 4 has the root 2.
    const Case cases[] = {
        {"nothing", {}, 0, NAN, NAN, NAN, NAN, NAN},
        {"only gaps", {NAN, NAN}, 0, NAN, NAN, NAN, NAN, NAN},
        {"a constant", {5, 5, 5}, 3, 5, 0, 5, 5, 5},
        {"a square wave", {-2, 2, -2, 2}, 4, 0, 2, 2, -2, 2},
        // A gyro at rest far from zero: no precision lost to the offset.
        {"small noise on a large offset",
         {16000, 16002, 15998, 16000},
         4,
         16000,
         std::sqrt(2.0),
         std::sqrt(16000.0 * 16000 + 2),
         15998,
         16002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleStore store;
        for (const double v : c.values)
            store.append(store.size(), v);
        const CurveStatistics s = statisticsOf(store, 0, store.size());
        EXPECT_EQ(s.count, c.count);
        const auto same = [](double got, double want) {
            // NaN is near nothing, itself included, so it needs its own check.
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::abs(want)));
        };
        same(s.mean, c.mean);
        same(s.stdDev, c.stdDev);
        same(s.rms, c.rms);
        same(s.min, c.min);
        same(s.max, c.max);
    }
}

} // namespace
} // namespace torvex::test
