/*
 * Merges the curves into one CSV table with a row per distinct x and a column per curve. Each
 * curve has its own read position, and every row takes the smallest x still unread, so the curves
 * need not start together or share columns. Text collects in a buffer that goes to the callback in
 * pieces, while progress and cancelling run through the shared CsvProgress.
 */
#include "ui/wave/wave_csv.h"

#include <cmath>
#include <limits>

#include "link/float_text.h"

namespace torvex {

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;
constexpr int kRowsPerProgress = 4096;

// Quotes a cell only if it holds a comma, quote or line break, doubling inner quotes: a"b becomes
// "a""b".
void appendCell(std::string& out, const std::string& text) {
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

std::int64_t csvSampleCount(const std::vector<CsvCurve>& curves) {
    std::int64_t total = 0;
    for (const CsvCurve& curve : curves)
        total += std::max(curve.end - curve.first, 0);
    return total;
}

bool writeWaveCsv(const std::vector<CsvCurve>& curves,
                  const std::function<bool(std::string_view)>& write, CsvProgress& progress) {
    std::string out;
    out.reserve(kPieceBytes + 4096);
    out += 'x';
    for (const CsvCurve& curve : curves) {
        out += ',';
        appendCell(out, curve.name);
    }
    out += "\r\n";

    std::vector<int> next(curves.size());
    for (std::size_t c = 0; c < curves.size(); ++c)
        next[c] = std::max(curves[c].first, 0);
    std::int64_t written = 0;
    int rows = 0;
    for (;;) {
        // The row's column is the smallest one any curve has left.
        std::int64_t x = std::numeric_limits<std::int64_t>::max();
        for (std::size_t c = 0; c < curves.size(); ++c) {
            if (next[c] < curves[c].end)
                x = std::min<std::int64_t>(x, curves[c].samples.keyAt(next[c]));
        }
        // The maximum was left untouched, so every curve is used up.
        if (x == std::numeric_limits<std::int64_t>::max())
            break;
        out += std::to_string(x);
        for (std::size_t c = 0; c < curves.size(); ++c) {
            out += ',';
            const CsvCurve& curve = curves[c];
            // The comma is already out, so a curve without a sample at x leaves an empty cell and
            // keeps its position for a later row.
            if (next[c] >= curve.end || curve.samples.keyAt(next[c]) != x)
                continue;
            // A curve holds one sample per column; should it hold more, the last one stands.
            while (next[c] + 1 < curve.end && curve.samples.keyAt(next[c] + 1) == x) {
                ++next[c];
                // Skipped duplicates count too, so the progress stays in step with csvSampleCount.
                ++written;
            }
            const double y = curve.samples.valueAt(next[c]);
            out += std::isnan(y) ? std::string("NaN") : FloatText(y);
            ++next[c];
            ++written;
        }
        out += "\r\n";
        if (out.size() >= kPieceBytes) {
            if (!write(out))
                return false;
            out.clear();
        }
        // Cancelling is noticed only at every 4096th row, and pieces already written stay with the
        // receiver.
        if (++rows == kRowsPerProgress) {
            rows = 0;
            progress.done.store(written, std::memory_order_relaxed);
            if (progress.cancel.load(std::memory_order_relaxed))
                return false;
        }
    }
    progress.done.store(written, std::memory_order_relaxed);
    // Hands over the remainder, which is empty if the last row just filled a piece.
    return write(out);
}

} // namespace torvex
