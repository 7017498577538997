#pragma once
// One block of a curve's samples: column numbers, values as floats while each
// one is exactly a float (as doubles once one is not), and the value range of
// each run of samples. Only the store writes a block, and only past the
// samples it already holds; it may redo the ranges to leave outliers out.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "wave/sample_store.h"

namespace torvex {

class SampleBlock {
public:
    static constexpr int kSize = SampleStore::kBlockSize;
    static constexpr int kChunkSize = SampleStore::kChunkSize;
    static constexpr int kChunks = kSize / kChunkSize;

    SampleBlock();
    // A copy of the first `count` samples of `narrow` with its values widened to doubles.
    SampleBlock(const SampleBlock& narrow, int count);

    // False when the value needs a wide block: the store then replaces this one.
    [[nodiscard]] bool fits(double y) const;
    void set(int index, std::int32_t x, double y);

    [[nodiscard]] std::int32_t key(int index) const {
        return m_keys[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] double value(int index) const {
        return m_wide ? m_wide[static_cast<std::size_t>(index)]
                      : static_cast<double>(m_narrow[static_cast<std::size_t>(index)]);
    }
    [[nodiscard]] bool wide() const { return m_wide != nullptr; }
    [[nodiscard]] SampleStore::Run run(int offset, int count) const {
        const auto at = static_cast<std::size_t>(offset);
        return {m_keys.data() + at, m_wide ? nullptr : m_narrow.get() + at,
                m_wide ? m_wide.get() + at : nullptr, count};
    }
    // Finite values of samples first … end−1 of this block, outliers left out.
    [[nodiscard]] ValueRange range(int first, int end) const;
    // Samples 0 … count−1 whose values lie outside `kept` are outliers from
    // now on (replacing any chosen before): the ranges are worked out again
    // without them. Their values stay as they are; samples set later count.
    void leaveOut(const ValueRange& kept, int count);
    [[nodiscard]] std::size_t bytes() const;

private:
    [[nodiscard]] bool counts(int index, double y) const {
        return std::isfinite(y) &&
               (index >= m_outliersEnd || (y >= m_kept.low && y <= m_kept.high));
    }

    std::array<std::int32_t, kSize> m_keys;
    std::unique_ptr<float[]> m_narrow;
    std::unique_ptr<double[]> m_wide;
    std::array<ValueRange, kChunks> m_chunks{};
    ValueRange m_whole;
    int m_outliersEnd = 0; // samples below this index count only inside m_kept
    ValueRange m_kept;
};

} // namespace torvex
