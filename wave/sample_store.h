#pragma once
// Every sample of one curve since the last clear (or the newest `limit` of
// them), in fixed blocks. A block keeps x as a 32-bit column number and y as
// a single-precision float while every value it holds is one exactly (the
// flight values and integer channels always are), as a double otherwise:
// 8 or 12 bytes a sample. Appending never moves what is stored, so a store of
// ten million samples grows as smoothly as one of ten. A bounded store drops
// its oldest samples one by one but gives memory back a whole block at a time.
//
// Each block also keeps the lowest and highest value of every run of
// kChunkSize samples, so the value range of any index range costs at most two
// partial runs plus one summary per run or block.
//
// Blocks are shared, their samples never changed below the count they held:
// a snapshot taken on the GUI thread can be read by another thread while the
// store goes on appending, dropping or clearing. (Only the value-range
// summaries, which a snapshot never reads, are redone when outliers are left out.)

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace torvex {

// Lowest and highest finite value seen; empty until one is added.
struct ValueRange {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    [[nodiscard]] bool empty() const { return low > high; }
    void add(double value) {
        if (value < low)
            low = value;
        if (value > high)
            high = value;
    }
    void add(const ValueRange& other) {
        if (other.low < low)
            low = other.low;
        if (other.high > high)
            high = other.high;
    }
};

class SampleBlock;

// The samples a store held at one moment, readable from any thread.
class SampleSnapshot {
public:
    [[nodiscard]] int size() const { return m_size; }
    [[nodiscard]] std::int32_t keyAt(int index) const;
    [[nodiscard]] double valueAt(int index) const;

private:
    friend class SampleStore;
    std::vector<std::shared_ptr<const SampleBlock>> m_blocks;
    int m_head = 0;
    int m_size = 0;
};

class SampleStore {
public:
    static constexpr int kBlockSize = 16384; // samples
    static constexpr int kChunkSize = 256;   // samples per value-range summary

    SampleStore();
    ~SampleStore();
    SampleStore(SampleStore&&) noexcept;
    SampleStore& operator=(SampleStore&&) noexcept;

    // x is a column number: a whole number within 32 bits that does not
    // decrease. Any other x is dropped and false returned, as is a sample a
    // full kept store refuses. y may be NaN (a gap).
    bool append(double x, double y);
    void clear();

    // At most `limit` samples are kept, the newest; 0 (or less) keeps all.
    // A smaller limit drops the surplus at once.
    void setLimit(int limit);
    [[nodiscard]] int limit() const { return m_limit; }

    // A held picture: while kept, the limit drops nothing. A kept store grows
    // to at most kKeptCeiling times its limit (without a limit, as always,
    // without bound); a sample past that is refused and counted instead, so
    // memory stays bounded and what is stored is never taken away. Ending it
    // drops the surplus over the limit at once.
    void setKept(bool kept);
    [[nodiscard]] bool kept() const { return m_kept; }
    // Samples refused since the store was kept, and the column of the first.
    [[nodiscard]] std::int64_t refused() const { return m_refused; }
    [[nodiscard]] std::int32_t firstRefusedColumn() const { return m_firstRefused; }
    static constexpr int kKeptCeiling = 2;

    [[nodiscard]] int size() const { return m_size; }
    // Samples dropped for the limit since the last clear: index i now is the
    // sample that was index i + dropped() − d when dropped() was d.
    [[nodiscard]] std::int64_t dropped() const { return m_dropped; }
    // Clears so far: with dropped(), the sample index i of now is the same
    // sample later exactly while this count is unchanged.
    [[nodiscard]] std::uint64_t clears() const { return m_clears; }
    [[nodiscard]] std::int32_t keyAt(int index) const;
    [[nodiscard]] double valueAt(int index) const;

    // Index of the first sample with x ≥ key (size() if none).
    [[nodiscard]] int lowerBound(double key) const;
    // Index of the first sample with x > key (size() if none).
    [[nodiscard]] int upperBound(double key) const;

    // Finite values of samples first … end−1, outliers left out.
    [[nodiscard]] ValueRange valueRange(int first, int end) const;
    // Finite values of every sample held, outliers left out; kept up to date as samples come.
    [[nodiscard]] ValueRange allValues() const;
    // The samples held now whose values lie outside `kept` are outliers: the
    // value ranges leave them out (they stay stored, drawn and exported).
    // Samples appended later count as always. A later call replaces this one;
    // a walk over every sample held, once.
    void leaveOutOutliers(const ValueRange& kept);

    // Samples first … end−1 (clipped to the store), as runs that lie side by
    // side in memory, in order: a copy costs one call per block, not per sample.
    struct Run {
        const std::int32_t* keys;
        const float* narrow; // the values, when the block keeps floats
        const double* wide;  // the values, when it keeps doubles
        int count;
        [[nodiscard]] double value(int i) const { return wide ? wide[i] : double(narrow[i]); }
    };
    void visitRuns(int first, int end, const std::function<void(const Run&)>& visit) const;

    [[nodiscard]] SampleSnapshot snapshot() const;
    // Memory the samples take, whole blocks counted.
    [[nodiscard]] std::size_t bytesHeld() const;

private:
    void dropOldest(int count);

    std::deque<std::shared_ptr<SampleBlock>> m_blocks;
    int m_head = 0; // index in the first block of the oldest sample kept
    int m_size = 0;
    int m_limit = 0;
    std::int64_t m_dropped = 0;
    std::uint64_t m_clears = 0;
    bool m_kept = false;
    std::int64_t m_refused = 0;
    std::int32_t m_firstRefused = 0;
    mutable ValueRange m_all;
    mutable bool m_allValid = true;
};

} // namespace torvex
