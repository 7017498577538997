/*
 * Turns chart columns into seconds and back, by a fixed period or by unwrapping a clock channel
 * whose counter keeps starting over. ClockUnwrapper keeps one time per clock sample and carries
 * the last reading, column and rate from one extend() to the next, so only new samples are walked.
 * TimeBase reads a live store: a lookup first catches up with it, then lays a straight line
 * through two neighbouring samples. SnapshotClock unwraps a fixed snapshot once and then answers
 * for columns in rising order.
 */
#include "wave/time_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "wave/sample_store.h"

namespace torvex {

// The modulus is 2^bits, 65536 for 16 bits. The clamp stops at 53 because a double holds whole
// numbers exactly only up to 2^53.
ClockUnwrapper::ClockUnwrapper(double unitSeconds, int bits)
    : m_unitSeconds(unitSeconds), m_modulus(std::ldexp(1.0, std::clamp(bits, 1, 53))) {}

// The last reading, time and column need no clearing: with m_started false, the next finite
// reading sets them before they are used.
void ClockUnwrapper::reset() {
    m_times.clear();
    m_firstDropped = 0;
    m_dropped = 0;
    m_started = false;
}

// m_times[k] belongs to the sample with the running number m_firstDropped + k, counted since the
// source's last clear. With m_firstDropped 100, 50 times held and dropped 120, reading resumes at
// index 100 + 50 − 120 = 30.
template <class Samples>
void ClockUnwrapper::extend(const Samples& samples, std::int64_t dropped, int end) {
    if (dropped < m_firstDropped)
        reset(); // the source was cleared since
    m_dropped = dropped;
    // Times of samples the source no longer holds go once they are half of what is kept.
    const auto gone = static_cast<std::size_t>(std::min<std::int64_t>(
        dropped - m_firstDropped, static_cast<std::int64_t>(m_times.size())));
    // Erasing from the front moves all that stays, so it waits until at least half can go. Until
    // then secondsAt() skips the stale times through m_dropped − m_firstDropped.
    if (gone > 0 && gone >= m_times.size() / 2) {
        m_times.erase(m_times.begin(), m_times.begin() + static_cast<std::ptrdiff_t>(gone));
        m_firstDropped += static_cast<std::int64_t>(gone);
    }
    // Samples dropped before they were read leave their wraps unknown; the
    // clock goes on from the last reading it saw.
    if (m_times.empty() || m_firstDropped + static_cast<std::int64_t>(m_times.size()) < dropped) {
        // Only the times go. m_started and the last reading stay, so the step into the first
        // sample still held is measured across the lost columns.
        m_times.clear();
        m_firstDropped = dropped;
    }
    end = std::min(end, samples.size());
    for (auto index =
             static_cast<int>(m_firstDropped + static_cast<std::int64_t>(m_times.size()) - dropped);
         index < end; ++index) {
        const double raw = samples.valueAt(index);
        // A gap still takes a slot, which keeps times and samples index for index. The last
        // reading is left alone, so the next finite sample steps over the whole gap.
        if (!std::isfinite(raw)) {
            m_times.push_back(std::nan(""));
            continue;
        }
        const double column = samples.keyAt(index);
        if (!m_started) {
            m_started = true;
            // fmod keeps the sign of its argument, so a counter read as a signed number is lifted
            // into range: −1 at 16 bits becomes 65535.
            const double first = std::fmod(raw, m_modulus);
            m_lastTime = (first < 0 ? first + m_modulus : first) * m_unitSeconds;
        } else {
            // The counter runs modulo 2^bits: a smaller reading is a wrap.
            double step = std::fmod(raw - m_lastRaw, m_modulus);
            // At 16 bits, a reading of 4 after 65530 gives −65526, and adding 65536 makes it the
            // true step of 10.
            if (step < 0)
                step += m_modulus;
            const double columns = column - m_lastColumn;
            // At 10 counts a column, 20000 columns predict 200000 counts. If the readings show a
            // step of 3392, (200000 − 3392) / 65536 gives 3 hidden wraps and a step of 200000.
            // With a small prediction, a fall from 50000 to 40000 shows as 55536, over half of
            // 65536, and is taken as a restart.
            const double expected = columns * m_countsPerColumn;
            if (expected > m_modulus / 2) {
                // Across columns whose clock samples were not stored, whole
                // wraps may hide: the columns ran on, so at the clock's last
                // rate they tell how many.
                step += std::max(0.0, std::round((expected - step) / m_modulus)) * m_modulus;
            } else if (step > m_modulus / 2) {
                // A step of more than half the range backwards is no wrap but
                // a restart of the controller; its time goes on at the last rate.
                step = expected;
            }
            // Two samples at one column would divide by zero, so the earlier rate stands.
            if (columns > 0)
                m_countsPerColumn = step / columns;
            m_lastTime += step * m_unitSeconds;
        }
        m_lastColumn = column;
        m_lastRaw = raw;
        m_times.push_back(m_lastTime);
    }
}

// The template's body is visible only in this .cpp, so another kind of sample source needs its own
// line here to link.
template void ClockUnwrapper::extend(const SampleStore&, std::int64_t, int);
template void ClockUnwrapper::extend(const SampleSnapshot&, std::int64_t, int);

// The unwrapper takes its unit and bit count when it is built, so changed settings discard it and
// the next lookup reads the clock anew. Equal settings keep the times already worked out.
void TimeBase::setSettings(const TimeBaseSettings& settings) {
    if (settings == m_settings)
        return;
    m_settings = settings;
    m_unwrapper.reset();
}

void TimeBase::setClock(const SampleStore* clock) {
    if (clock == m_clock)
        return;
    m_clock = clock;
    m_unwrapper.reset();
}

// Must be called after a clear: extend() notices one only when dropped() falls below
// m_firstDropped, and a store that never dropped a sample reports 0 both before and after.
void TimeBase::reset() {
    m_unwrapper.reset();
}

// Needs a non-null m_clock, which the public methods check first. It writes to the mutable
// m_unwrapper, so even const lookups change shared state.
void TimeBase::catchUp() const {
    if (!m_unwrapper)
        m_unwrapper.emplace(m_settings.channelMicros ? 1e-6 : 1e-3, m_settings.channelBits);
    m_unwrapper->extend(*m_clock, m_clock->dropped(), m_clock->size());
}

// `index` is the first sample at or after the target, so the pair starts one before it. Of 5
// samples, index 0 gives 0 and 1, and index 5 (past the end) gives 3 and 4, whose line then runs
// on. A single sample is paired with itself. Call catchUp() first.
std::optional<TimeBase::Segment> TimeBase::segmentAround(int index) const {
    const int size = m_clock->size();
    if (size == 0)
        return std::nullopt;
    const int first = std::clamp(index - 1, 0, std::max(0, size - 2));
    const int second = std::min(first + 1, size - 1);
    const Segment segment{double(m_clock->keyAt(first)), m_unwrapper->secondsAt(first),
                          double(m_clock->keyAt(second)), m_unwrapper->secondsAt(second)};
    if (std::isnan(segment.seconds0) || std::isnan(segment.seconds1))
        return std::nullopt;
    return segment;
}

std::optional<TimeBase::Segment> TimeBase::segmentAtColumn(double column) const {
    catchUp();
    return segmentAround(m_clock->lowerBound(column));
}

std::optional<TimeBase::Segment> TimeBase::segmentAtSeconds(double seconds) const {
    catchUp();
    // The clock rises, so the times are in order (a gap in it aside).
    int low = 0;
    int high = m_clock->size();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (m_unwrapper->secondsAt(middle) < seconds)
            low = middle + 1;
        else
            high = middle;
    }
    return segmentAround(low);
}

std::optional<double> TimeBase::secondsAt(double column) const {
    switch (m_settings.kind) {
    case TimeBaseKind::Columns:
        return std::nullopt;
    case TimeBaseKind::Period:
        return column * m_settings.periodMs / 1000.0;
    case TimeBaseKind::Channel:
        break;
    }
    // Without the column check, the first pair's line would be drawn backwards to times before the
    // clock began.
    if (!m_clock || m_clock->size() == 0 || column < m_clock->keyAt(0))
        return std::nullopt;
    const std::optional<Segment> s = segmentAtColumn(column);
    if (!s)
        return std::nullopt;
    // A lone clock sample gives no slope, so its own time stands for the columns after it too.
    if (s->column1 == s->column0)
        return s->seconds0;
    // Between column 100 at 2 s and column 200 at 2.5 s, column 150 reads 2.25 s; if they are the
    // last two, column 300 reads 3 s.
    return s->seconds0 +
           (column - s->column0) * (s->seconds1 - s->seconds0) / (s->column1 - s->column0);
}

std::optional<double> TimeBase::firstTimedColumn() const {
    if (m_settings.kind != TimeBaseKind::Channel || !m_clock || m_clock->size() == 0)
        return std::nullopt;
    return m_clock->keyAt(0);
}

std::optional<double> TimeBase::columnAt(double seconds) const {
    switch (m_settings.kind) {
    case TimeBaseKind::Columns:
        return std::nullopt;
    case TimeBaseKind::Period:
        if (m_settings.periodMs <= 0)
            return std::nullopt;
        return seconds * 1000.0 / m_settings.periodMs;
    case TimeBaseKind::Channel:
        break;
    }
    if (!m_clock)
        return std::nullopt;
    const std::optional<Segment> s = segmentAtSeconds(seconds);
    // The order matters: an empty clock yields no segment, so secondsAt(0) is not reached. Equal
    // times would divide by zero.
    if (!s || s->seconds1 == s->seconds0 || seconds < m_unwrapper->secondsAt(0))
        return std::nullopt;
    return s->column0 +
           (seconds - s->seconds0) * (s->column1 - s->column0) / (s->seconds1 - s->seconds0);
}

SnapshotClock::SnapshotClock(const TimeBaseSettings& settings, const SampleSnapshot* clock,
                             std::optional<double> firstSeconds)
    : m_settings(settings), m_clock(clock),
      m_unwrapper(settings.channelMicros ? 1e-6 : 1e-3, settings.channelBits) {
    if (m_settings.kind != TimeBaseKind::Channel || !m_clock || m_clock->size() == 0)
        return;
    // A snapshot's indices start at its own oldest sample, so its dropped count is 0.
    m_unwrapper.extend(*m_clock, 0, m_clock->size());
    // If the chart puts the first sample at 70 s and unwrapping the snapshot alone gives 4.464 s,
    // the 65.536 s between them are added to later answers.
    if (firstSeconds && std::isfinite(m_unwrapper.secondsAt(0)))
        m_offset = *firstSeconds - m_unwrapper.secondsAt(0);
}

// m_at only moves forward, so ask for columns in an order that does not fall.
std::optional<double> SnapshotClock::secondsAt(std::int64_t column) {
    switch (m_settings.kind) {
    case TimeBaseKind::Columns:
        return std::nullopt;
    case TimeBaseKind::Period:
        return static_cast<double>(column) * m_settings.periodMs / 1000.0;
    case TimeBaseKind::Channel:
        break;
    }
    if (!m_clock || m_clock->size() == 0)
        return std::nullopt;
    const int size = m_clock->size();
    if (column < m_clock->keyAt(0))
        return std::nullopt; // no time before the clock's first sample
    while (m_at < size && m_clock->keyAt(m_at) < column)
        ++m_at;
    if (size == 1)
        return m_unwrapper.secondsAt(0) + m_offset;
    // The same choice of pair as TimeBase::segmentAround(), so both extend the last two samples'
    // line past the end.
    const int first = std::clamp(m_at - 1, 0, size - 2);
    const double c0 = m_clock->keyAt(first);
    const double c1 = m_clock->keyAt(first + 1);
    const double t0 = m_unwrapper.secondsAt(first);
    const double t1 = m_unwrapper.secondsAt(first + 1);
    if (std::isnan(t0) || std::isnan(t1))
        return std::nullopt;
    return m_offset + t0 + (static_cast<double>(column) - c0) * (t1 - t0) / (c1 - c0);
}

std::string timeText(double seconds, double unitScale, double resolution) {
    unitScale = std::abs(unitScale);
    const char* unit = "s";
    double factor = 1;
    if (unitScale < 1e-3) {
        unit = "\xC2\xB5s"; // µs
        factor = 1e6;
    } else if (unitScale < 1) {
        unit = "ms";
        factor = 1e3;
    }
    // As many decimals as the resolution needs, up to nine.
    int decimals = 0;
    const double step = std::abs(resolution) * factor;
    // A resolution of 0.0001 s shown in ms is a step of 0.1 and needs one decimal. The 1e-9 keeps
    // rounding noise in log10 from asking for a second. Zero and infinite steps are kept out of
    // the cast to int.
    if (step > 0 && std::isfinite(step))
        decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 9);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, seconds * factor, unit);
    return text;
}

} // namespace torvex
