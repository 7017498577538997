/*
 * Merges curves, each with its own columns, into one CSV table with a row for every column that
 * some curve has. A ColumnCursor per curve walks its chosen index ranges; each row takes the
 * smallest column left and moves on the cursors standing there. Text gathers in one buffer that
 * goes to the caller's write function in pieces, while progress and cancelling pass through the
 * shared CsvProgress.
 */
#include "wave/wave_csv.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "link/float_text.h"
#include "wave/value_text.h"

namespace torvex {

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;
constexpr int kRowsPerProgress = 4096;

// A curve's name as one header cell. A name can come from the link (a text
// line), so one that a spreadsheet would run as a formula (= + - @) is kept
// as text by a leading apostrophe.
void appendCell(std::string& out, const std::string& name) {
    // The apostrophe goes in before the test for quoting, so a name =a,b ends up as "'=a,b" with
    // both.
    const bool formula =
        !name.empty() && std::string_view("=+-@").find(name.front()) != std::string_view::npos;
    const std::string text = formula ? "'" + name : name;
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

namespace {

// Walks the samples of one CSV column, range after range.
class ColumnCursor {
public:
    explicit ColumnCursor(const CsvCurve& curve) : m_curve(&curve) { settle(); }

    // key(), value() and advance() may be called only while this is false.
    [[nodiscard]] bool done() const { return m_range == m_curve->ranges.size(); }
    [[nodiscard]] std::int32_t key() const { return m_curve->samples.keyAt(m_at); }
    [[nodiscard]] double value() const { return m_curve->samples.valueAt(m_at); }
    // The next sample is at the same column.
    [[nodiscard]] bool nextAtSameKey() const {
        // Looks ahead on a copy, which is only a pointer and two numbers, so the cursor itself
        // stays put.
        ColumnCursor next = *this;
        next.advance();
        return !next.done() && next.key() == key();
    }
    void advance() {
        ++m_at;
        settle();
    }

private:
    // Moves to the next index inside a range, skipping empty ones: with 0–3, 3–3 and 8–10 (ends
    // excluded), index 3 goes on to 8. The max keeps the cursor from stepping back, so ranges must
    // come in rising order.
    void settle() {
        const auto& ranges = m_curve->ranges;
        while (m_range < ranges.size()) {
            m_at = std::max(m_at, ranges[m_range].first);
            if (m_at < ranges[m_range].second)
                return;
            ++m_range;
        }
    }

    const CsvCurve* m_curve;
    std::size_t m_range = 0;
    int m_at = 0;
};

} // namespace

std::string waveValueText(double value) {
    return shortestValueText(value);
}

std::int64_t csvSampleCount(const std::vector<CsvCurve>& curves) {
    std::int64_t total = 0;
    for (const CsvCurve& curve : curves) {
        for (const auto& [first, end] : curve.ranges)
            total += std::max(end - first, 0);
    }
    return total;
}

bool writeWaveCsv(const std::vector<CsvCurve>& curves,
                  const std::function<bool(std::string_view)>& write, CsvProgress& progress,
                  const CsvTime* time) {
    std::string out;
    out.reserve(kPieceBytes + 4096);
    out += 'x';
    std::optional<SnapshotClock> clock;
    if (time && time->settings.kind != TimeBaseKind::Columns) {
        // The clock keeps a pointer into `time`, which must therefore outlive this call.
        clock.emplace(time->settings, &time->clock, time->clockFirstSeconds);
        out += ",t (s)";
    }
    for (const CsvCurve& curve : curves) {
        out += ',';
        appendCell(out, curve.name);
    }
    out += "\r\n";

    std::vector<ColumnCursor> next;
    next.reserve(curves.size());
    for (const CsvCurve& curve : curves)
        next.emplace_back(curve);
    std::int64_t written = 0;
    int rows = 0;
    for (;;) {
        // The row's column is the smallest one any curve has left.
        std::int64_t x = std::numeric_limits<std::int64_t>::max();
        for (const ColumnCursor& column : next) {
            if (!column.done())
                x = std::min<std::int64_t>(x, column.key());
        }
        // Keys have 32 bits, so the 64-bit maximum cannot be a real column and means that every
        // cursor is done.
        if (x == std::numeric_limits<std::int64_t>::max())
            break;
        out += std::to_string(x);
        if (clock) {
            out += ',';
            // Rows come in rising x, as SnapshotClock needs. A row without a time keeps its comma,
            // so later cells stay under their headers.
            if (const std::optional<double> seconds = clock->secondsAt(x))
                out += FloatText(*seconds);
        }
        for (ColumnCursor& column : next) {
            out += ',';
            if (column.done() || column.key() != x)
                continue;
            // A curve holds one sample per column; should it hold more, the last one stands.
            while (column.nextAtSameKey()) {
                // Skipped samples count as written too, so progress keeps pace with the samples
                // passed rather than the cells filled.
                column.advance();
                ++written;
            }
            out += waveValueText(column.value());
            column.advance();
            ++written;
        }
        out += "\r\n";
        // Tested only after a whole row, so a piece ends at a row's end and may run a little over
        // kPieceBytes.
        if (out.size() >= kPieceBytes) {
            if (!write(out))
                return false;
            out.clear();
        }
        if (++rows == kRowsPerProgress) {
            rows = 0;
            // Relaxed order is enough, as neither the count nor the flag announces other data. A
            // cancel takes effect at the next 4096-row mark; pieces already handed over are not
            // taken back.
            progress.done.store(written, std::memory_order_relaxed);
            if (progress.cancel.load(std::memory_order_relaxed))
                return false;
        }
    }
    progress.done.store(written, std::memory_order_relaxed);
    // Sends what is left since the last full piece; with no samples, that is the header alone.
    return write(out);
}

} // namespace torvex
