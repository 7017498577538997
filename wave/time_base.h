#pragma once
// What the chart's x axis means. Samples are always stored at column
// numbers; a time base only tells how a column reads as time:
// - columns: no time at all (the classic axis);
// - a fixed sample period: column c is c × period;
// - a channel that carries the controller's clock (a millisecond or
//   microsecond counter of 16 or 32 bits): its samples are unwrapped into a
//   steadily rising time, and a column between two of them is placed by
//   straight-line interpolation (beyond the last, by the last two samples'
//   rate; before the first there is no time). Where clock samples were never
//   stored (a held view refused them, a limit dropped them unread), the wraps
//   hidden in the gap are counted from the columns that ran on through it.
// The unwrapped times are worked out only when asked for and kept, so a
// time base costs nothing per tick; a walk over new samples happens once.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvex {

class SampleStore;
class SampleSnapshot;

enum class TimeBaseKind { Columns = 0, Period = 1, Channel = 2 };

struct TimeBaseSettings {
    TimeBaseKind kind = TimeBaseKind::Columns;
    double periodMs = 1.0;      // one column, for Period
    int channel = 1;            // Series1 … Series20 carries the clock, for Channel
    bool channelMicros = false; // the counter counts microseconds (else milliseconds)
    int channelBits = 32;       // the counter wraps at 2^bits

    friend bool operator==(const TimeBaseSettings&, const TimeBaseSettings&) = default;
};

// The unwrapped times of a clock channel's samples, index for index. Works
// on anything with size(), keyAt() and valueAt() (a store or a snapshot).
class ClockUnwrapper {
public:
    ClockUnwrapper(double unitSeconds, int bits);

    // Times of samples first … (at least) end−1 of `samples` are known
    // afterwards; `dropped` is how many samples the source dropped from its
    // front since its last clear (SampleStore::dropped()).
    template <class Samples> void extend(const Samples& samples, std::int64_t dropped, int end);
    void reset();

    // Seconds of sample `index` (as the source counted at the last extend());
    // NaN for a gap in the clock.
    [[nodiscard]] double secondsAt(int index) const {
        return m_times[static_cast<std::size_t>(index + m_dropped - m_firstDropped)];
    }

private:
    double m_unitSeconds;
    double m_modulus;
    std::vector<double> m_times;     // seconds; NaN for a gap
    std::int64_t m_firstDropped = 0; // the source's dropped() when m_times[0] was its index 0
    std::int64_t m_dropped = 0;      // the source's dropped() at the last extend()
    double m_lastRaw = 0;
    double m_lastTime = 0;
    double m_lastColumn = 0;
    double m_countsPerColumn = 0; // the clock's rate at the last step
    bool m_started = false;
};

// Column ↔ seconds for one time base over the current samples.
class TimeBase {
public:
    void setSettings(const TimeBaseSettings& settings);
    [[nodiscard]] const TimeBaseSettings& settings() const { return m_settings; }
    // The clock channel's samples; the chart gives the live store of the chosen curve.
    void setClock(const SampleStore* clock);
    // After a clear of the samples.
    void reset();

    // A time axis is chosen (period or channel).
    [[nodiscard]] bool active() const { return m_settings.kind != TimeBaseKind::Columns; }
    // Seconds at a column; nothing for the column axis, a clock without
    // samples or a column before the clock's first sample.
    [[nodiscard]] std::optional<double> secondsAt(double column) const;
    // The first column that has a time (the clock's first sample); nothing
    // when every column has one, or none has.
    [[nodiscard]] std::optional<double> firstTimedColumn() const;
    // The column at a time (the inverse of secondsAt).
    [[nodiscard]] std::optional<double> columnAt(double seconds) const;

private:
    // Two clock samples around `column` (or the nearest two), with their seconds.
    struct Segment {
        double column0, seconds0, column1, seconds1;
    };
    [[nodiscard]] std::optional<Segment> segmentAtColumn(double column) const;
    [[nodiscard]] std::optional<Segment> segmentAtSeconds(double seconds) const;
    [[nodiscard]] std::optional<Segment> segmentAround(int index) const;
    void catchUp() const;

    TimeBaseSettings m_settings;
    const SampleStore* m_clock = nullptr;
    mutable std::optional<ClockUnwrapper> m_unwrapper;
};

// Times for a CSV written on another thread: the rows come in rising
// column order, so the clock's snapshot is walked once.
class SnapshotClock {
public:
    // `clock` is ignored unless the settings choose a channel. `firstSeconds`,
    // when given, is the time the chart gives the clock's first sample (its
    // unwrapping may have begun before samples a history limit dropped since).
    SnapshotClock(const TimeBaseSettings& settings, const SampleSnapshot* clock,
                  std::optional<double> firstSeconds = std::nullopt);
    [[nodiscard]] std::optional<double> secondsAt(std::int64_t column);

private:
    TimeBaseSettings m_settings;
    const SampleSnapshot* m_clock;
    ClockUnwrapper m_unwrapper;
    double m_offset = 0;
    int m_at = 0; // the first clock sample at or after the last column asked for
};

// "2.5 ms", "1.25 s", "40 µs": seconds in the unit that fits `unitScale` (a
// step or a span), with the decimals that `resolution` needs.
[[nodiscard]] std::string timeText(double seconds, double unitScale, double resolution);

} // namespace torvex
