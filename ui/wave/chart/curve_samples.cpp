/*
 * Finds stored samples by column with binary searches and copies them out, either for the picture
 * or as plain values. The index functions apply the stop column; copySamples takes indexes as
 * given and knows no stop.
 */
#include "ui/wave/chart/curve_samples.h"

#include <algorithm>
#include <cmath>

#include "wave/sample_store.h"

namespace torvex {

std::optional<int> nearestSampleIndex(const SampleStore& samples, double column, double stopX) {
    const int stop = samples.lowerBound(stopX);
    if (stop == 0)
        return std::nullopt;
    // A column past the last sample is held to stop - 1. For samples at 10 and 20 and column 15,
    // the search gives index 1, and the tie (5 <= 5) steps back to index 0.
    int at = std::min(samples.lowerBound(column), stop - 1);
    if (at > 0 && column - samples.keyAt(at - 1) <= samples.keyAt(at) - column)
        --at;
    return at;
}

std::pair<int, int> sampleIndexesIn(const SampleStore& samples, const QCPRange& columns,
                                    double stopX) {
    const int first = samples.lowerBound(columns.lower);
    // With a stop before the range, end would fall below first; the max makes the range empty
    // instead, which samplesIn needs for its unsigned reserve.
    const int end =
        std::max(first, std::min(samples.upperBound(columns.upper), samples.lowerBound(stopX)));
    return {first, end};
}

void copySamples(const SampleStore& samples, int first, int end, QCPGraphDataContainer& out) {
    // Sized in full beforehand, because the visitor writes through an iterator and cannot grow the
    // list.
    QList<QCPGraphData> window(std::max(std::min(end, samples.size()) - std::max(first, 0), 0));
    auto target = window.begin();
    samples.visitRuns(first, end, [&target](const SampleStore::Run& run) {
        for (int i = 0; i < run.count; ++i, ++target) {
            // An infinity would wreck the rasteriser: the picture shows it as a gap.
            const double y = run.value(i);
            *target = QCPGraphData(run.keys[i], std::isinf(y) ? std::nan("") : y);
        }
    });
    // True tells the container that the keys are already in ascending order, which saves a sort.
    out.set(window, true);
}

// Unlike copySamples, this keeps infinities as they were stored.
std::vector<WaveSample> samplesIn(const SampleStore& samples, const QCPRange& columns,
                                  double stopX) {
    const auto [first, end] = sampleIndexesIn(samples, columns, stopX);
    std::vector<WaveSample> out;
    out.reserve(static_cast<std::size_t>(end - first));
    for (int i = first; i < end; ++i)
        out.push_back({samples.keyAt(i), samples.valueAt(i)});
    return out;
}

} // namespace torvex
