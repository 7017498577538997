#pragma once
// Every sample of one curve since the last clear, in fixed blocks of 16-byte
// points. Appending never moves what is stored, so a store of ten million
// samples grows as smoothly as one of ten: no reallocation, no copy, no
// growth room beyond one partly filled block.

#include <qcustomplot.h>

#include <memory>
#include <vector>

namespace torvex {

class SampleStore {
public:
    static constexpr int kBlockSize = 16384; // samples: 256 KiB a block

    // x must not decrease: a sample that goes back in x is dropped and false returned.
    bool append(double x, double y);
    void clear();

    [[nodiscard]] int size() const { return m_size; }
    [[nodiscard]] const QCPGraphData& at(int index) const {
        return m_blocks[static_cast<std::size_t>(index / kBlockSize)][index % kBlockSize];
    }
    // Index of the first sample with x ≥ key (size() if none).
    [[nodiscard]] int lowerBound(double key) const;
    // Index of the first sample with x > key (size() if none).
    [[nodiscard]] int upperBound(double key) const;

    // Replaces the content of `out` with samples first … end−1.
    void copyTo(int first, int end, QCPGraphDataContainer& out) const;

private:
    std::vector<std::unique_ptr<QCPGraphData[]>> m_blocks;
    int m_size = 0;
};

} // namespace torvex
