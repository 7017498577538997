/*
 * Stores samples together with their value ranges at two levels, per chunk and for the whole
 * block, so that a range query reads single samples only in chunks it cuts. set() can only widen
 * these ranges; leaveOut() rebuilds them from the values.
 */
#include "wave/sample_block.h"

#include <algorithm>
#include <cmath>

namespace torvex {

SampleBlock::SampleBlock() : m_narrow(std::make_unique_for_overwrite<float[]>(kSize)) {}

SampleBlock::SampleBlock(const SampleBlock& narrow, int count)
    : m_keys(narrow.m_keys), m_wide(std::make_unique_for_overwrite<double[]>(kSize)),
      m_chunks(narrow.m_chunks), m_whole(narrow.m_whole), m_outliersEnd(narrow.m_outliersEnd),
      m_kept(narrow.m_kept) {
    for (int i = 0; i < count; ++i)
        m_wide[static_cast<std::size_t>(i)] = narrow.value(i);
}

bool SampleBlock::fits(double y) const {
    // 0.5 survives the trip through float and 0.1 does not. NaN needs its own test because it
    // never equals itself.
    return m_wide || std::isnan(y) || static_cast<double>(static_cast<float>(y)) == y;
}

void SampleBlock::set(int index, std::int32_t x, double y) {
    const auto i = static_cast<std::size_t>(index);
    m_keys[i] = x;
    if (m_wide)
        m_wide[i] = y;
    else
        m_narrow[i] = static_cast<float>(y);
    // No outlier test is needed here: a new sample lies at or past m_outliersEnd, where every
    // finite value counts.
    if (std::isfinite(y)) {
        m_chunks[i / kChunkSize].add(y);
        m_whole.add(y);
    }
}

ValueRange SampleBlock::range(int first, int end) const {
    ValueRange range;
    if (first <= 0 && end >= kSize)
        return m_whole;
    while (first < end) {
        const int chunk = first / kChunkSize;
        const int chunkStart = chunk * kChunkSize;
        const int stop = std::min(end, chunkStart + kChunkSize);
        // With chunks of 100, samples 50 to 249 would be read singly up to 99, taken from the
        // stored range for 100 to 199, and read singly again from 200.
        if (first == chunkStart && stop == chunkStart + kChunkSize) {
            range.add(m_chunks[static_cast<std::size_t>(chunk)]);
        } else {
            for (int i = first; i < stop; ++i) {
                const double y = value(i);
                if (counts(i, y))
                    range.add(y);
            }
        }
        first = stop;
    }
    return range;
}

void SampleBlock::leaveOut(const ValueRange& kept, int count) {
    m_kept = kept;
    m_outliersEnd = count;
    m_chunks.fill({});
    m_whole = {};
    for (int i = 0; i < count; ++i) {
        const double y = value(i);
        if (counts(i, y)) {
            m_chunks[static_cast<std::size_t>(i / kChunkSize)].add(y);
            m_whole.add(y);
        }
    }
}

std::size_t SampleBlock::bytes() const {
    return sizeof(*this) + kSize * (m_wide ? sizeof(double) : sizeof(float));
}

} // namespace torvex
