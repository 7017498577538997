/*
 * Stores a curve's points in x order and copies index ranges of them out for drawing. Because
 * append refuses a decreasing x, both searches can bisect, and the half-open ranges they yield
 * suit copyTo.
 */
#include "ui/wave/sample_store.h"

#include <algorithm>

namespace torvex {

bool SampleStore::append(double x, double y) {
    if (m_size > 0 && x < at(m_size - 1).key)
        return false;
    // A block is added only once the last one is full: with 16384 samples stored, index 1 equals
    // the one block held, so a second is allocated.
    const auto block = static_cast<std::size_t>(m_size / kBlockSize);
    if (block == m_blocks.size())
        m_blocks.push_back(std::make_unique<QCPGraphData[]>(kBlockSize));
    m_blocks[block][m_size % kBlockSize] = QCPGraphData(x, y);
    ++m_size;
    return true;
}

void SampleStore::clear() {
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_size = 0;
}

int SampleStore::lowerBound(double key) const {
    int low = 0;
    int high = m_size;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (at(mid).key < key)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

int SampleStore::upperBound(double key) const {
    int low = 0;
    int high = m_size;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (at(mid).key <= key)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void SampleStore::copyTo(int first, int end, QCPGraphDataContainer& out) const {
    first = std::max(first, 0);
    end = std::min(end, m_size);
    QList<QCPGraphData> window(std::max(end - first, 0));
    for (auto target = window.begin(); first < end;) {
        const QCPGraphData* block = m_blocks[static_cast<std::size_t>(first / kBlockSize)].get();
        const int offset = first % kBlockSize;
        // Each pass stops at a block's edge, so 16380 … 16390 is copied as 4 points and then 6.
        const int count = std::min(end - first, kBlockSize - offset);
        target = std::copy(block + offset, block + offset + count, target);
        first += count;
    }
    // True tells the container that the points are already sorted, which append guarantees.
    out.set(window, true);
}

} // namespace torvex
