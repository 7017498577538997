#pragma once
// The CSV form of stored wave samples: a header "x" (and "t (s)" when a time
// base is chosen) and the curves' names, then one row per column number in ascending order with
// each curve's value there, an empty cell where a curve has no sample at that column, "NaN" for a
// gap. A curve stored under two names (the wave mode changed) is two CSV columns, each holding only
// the samples stored under its name. Values are written with the fewest digits that give the
// stored value back (waveValueText), times in the program's float text; lines end with CR LF. Works on snapshots, so it runs on any thread
// while the curves go on growing.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wave/sample_store.h"
#include "wave/time_base.h"

namespace torvex {

struct CsvCurve {
    std::string name;
    SampleSnapshot samples;
    // Index ranges [first, end) of the snapshot to write, ascending, not overlapping.
    std::vector<std::pair<int, int>> ranges;
};

// The time column: how columns read as seconds, and the clock curve's samples
// when a channel carries the clock.
struct CsvTime {
    TimeBaseSettings settings;
    SampleSnapshot clock;
    std::optional<double> clockFirstSeconds; // see SnapshotClock
};

struct CsvProgress {
    std::atomic<std::int64_t> done{0}; // samples written so far
    std::atomic<bool> cancel{false};
};

// `write` receives the text in pieces and returns false when it could not
// keep a piece; writing stops then (false returned) and also when
// progress.cancel is set.
// With `time`, each row's second cell is the column's time in seconds (empty
// where the clock cannot tell it).
[[nodiscard]] bool writeWaveCsv(const std::vector<CsvCurve>& curves,
                                const std::function<bool(std::string_view)>& write,
                                CsvProgress& progress, const CsvTime* time = nullptr);

[[nodiscard]] std::int64_t csvSampleCount(const std::vector<CsvCurve>& curves);

// A stored value as the CSV, the read-out and the tools' copied tables show
// it: the fewest digits that give the stored value back (shortestValueText).
[[nodiscard]] std::string waveValueText(double value);

} // namespace torvex
