// The CSV header of named curves: a name is one cell whatever it holds, and
// a name that came over the link is never run as a spreadsheet formula.

#include <gtest/gtest.h>

#include <string>

#include "wave/wave_csv.h"

namespace torvex {
namespace {

TEST(WaveCsv, NamesAreCellsAndNeverFormulas) {
    SampleStore store;
    store.append(0, 1.5);
    const std::vector<std::string> names = {"roll", "gyro, x", "=HYPERLINK(\"x\")", "+1", "-yaw",
                                            "@cmd", "俯仰"};
    std::vector<CsvCurve> curves;
    for (const std::string& name : names)
        curves.push_back({name, store.snapshot(), {{0, 1}}});
    std::string out;
    CsvProgress progress;
    ASSERT_TRUE(writeWaveCsv(
        curves, [&](std::string_view piece) { return out += piece, true; }, progress));
    EXPECT_EQ(out.substr(0, out.find("\r\n")),
              "x,roll,\"gyro, x\",\"'=HYPERLINK(\"\"x\"\")\",'+1,'-yaw,'@cmd,俯仰");
}

} // namespace
} // namespace torvex
