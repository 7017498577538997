/*
 * Keeps a curve as a queue of shared blocks: append() fills the last one, and dropOldest() moves
 * m_head forward and releases blocks it has passed. Sample i lies at position m_head + i, counted
 * from the start of the first block. Columns never decrease, which the binary searches rely on.
 * Snapshots share the blocks instead of copying them, so a value already written must not change.
 */
#include "wave/sample_store.h"

#include <algorithm>
#include <cmath>

#include "wave/sample_block.h"

namespace torvex {

namespace {

constexpr int kBlock = SampleStore::kBlockSize;

} // namespace

std::int32_t SampleSnapshot::keyAt(int index) const {
    // If blocks held 100 samples and m_head were 30, index 75 would be position 105: block 1,
    // offset 5.
    const int at = m_head + index;
    return m_blocks[static_cast<std::size_t>(at / kBlock)]->key(at % kBlock);
}

double SampleSnapshot::valueAt(int index) const {
    const int at = m_head + index;
    return m_blocks[static_cast<std::size_t>(at / kBlock)]->value(at % kBlock);
}

SampleStore::SampleStore() = default;
SampleStore::~SampleStore() = default;
SampleStore::SampleStore(SampleStore&&) noexcept = default;
SampleStore& SampleStore::operator=(SampleStore&&) noexcept = default;

std::int32_t SampleStore::keyAt(int index) const {
    const int at = m_head + index;
    return m_blocks[static_cast<std::size_t>(at / kBlock)]->key(at % kBlock);
}

double SampleStore::valueAt(int index) const {
    const int at = m_head + index;
    return m_blocks[static_cast<std::size_t>(at / kBlock)]->value(at % kBlock);
}

bool SampleStore::append(double x, double y) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too. It must
    // come before the cast, which is undefined for values out of range.
    if (!(x >= std::numeric_limits<std::int32_t>::min() &&
          x <= std::numeric_limits<std::int32_t>::max() && x == std::floor(x)))
        return false;
    const auto column = static_cast<std::int32_t>(x);
    if (m_size > 0 && column < keyAt(m_size - 1))
        return false;
    // A kept curve drops nothing, so it refuses samples at this ceiling instead; the product is
    // taken in 64 bits because it could overflow an int.
    if (m_kept && m_limit > 0 && m_size >= std::int64_t{kKeptCeiling} * m_limit) {
        if (m_refused++ == 0)
            m_firstRefused = column;
        return false;
    }

    const int at = m_head + m_size;
    const auto block = static_cast<std::size_t>(at / kBlock);
    const int offset = at % kBlock;
    if (block == m_blocks.size())
        m_blocks.push_back(std::make_shared<SampleBlock>());
    std::shared_ptr<SampleBlock>& target = m_blocks[block];
    if (!target->fits(y)) // a snapshot may still read the narrow block: replace, never change it
        target = std::make_shared<SampleBlock>(*target, offset);
    target->set(offset, column, y);
    ++m_size;
    // When m_all is stale there is no use widening it; allValues() works it out afresh.
    if (m_allValid && std::isfinite(y))
        m_all.add(y);

    if (!m_kept && m_limit > 0 && m_size > m_limit)
        dropOldest(m_size - m_limit);
    return true;
}

void SampleStore::clear() {
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_head = 0;
    m_size = 0;
    m_dropped = 0;
    // Counts up where the other counters return to 0; the limit and the kept mode also outlast a
    // clear.
    ++m_clears;
    m_refused = 0;
    m_all = {};
    m_allValid = true;
}

void SampleStore::setLimit(int limit) {
    // 0 means no limit, and a negative limit becomes 0.
    m_limit = std::max(limit, 0);
    if (!m_kept && m_limit > 0 && m_size > m_limit)
        dropOldest(m_size - m_limit);
}

void SampleStore::setKept(bool kept) {
    m_kept = kept;
    m_refused = 0;
    // Leaving the kept mode trims at once what had grown past the limit.
    setLimit(m_limit);
}

void SampleStore::dropOldest(int count) {
    m_head += count;
    m_size -= count;
    m_dropped += count;
    // With blocks of 100, dropping 10 at m_head 95 gives 105: the first block goes and m_head
    // becomes 5. A snapshot holding that block keeps it alive.
    while (m_head >= kBlock) {
        m_blocks.pop_front();
        m_head -= kBlock;
    }
    // A dropped sample may have been the lowest or highest, and a range cannot be narrowed without
    // looking again.
    m_allValid = false;
}

// Halves the span until it is empty: for columns 1, 3, 3, 5 and key 3 it returns 1, and
// upperBound() returns 3, so the two enclose the equal columns. A key past the last column gives
// m_size.
int SampleStore::lowerBound(double key) const {
    int low = 0;
    int high = m_size;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (keyAt(mid) < key)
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
        if (keyAt(mid) <= key)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

ValueRange SampleStore::valueRange(int first, int end) const {
    first = std::max(first, 0) + m_head;
    end = std::min(end, m_size) + m_head;
    ValueRange range;
    while (first < end) {
        const int block = first / kBlock;
        const int blockStart = block * kBlock;
        const int stop = std::min(end, blockStart + kBlock);
        range.add(m_blocks[static_cast<std::size_t>(block)]->range(first - blockStart,
                                                                   stop - blockStart));
        first = stop;
    }
    return range;
}

ValueRange SampleStore::allValues() const {
    if (!m_allValid) {
        m_all = valueRange(0, m_size);
        m_allValid = true;
    }
    return m_all;
}

void SampleStore::leaveOutOutliers(const ValueRange& kept) {
    const int end = m_head + m_size;
    for (std::size_t block = 0; block < m_blocks.size(); ++block) {
        // The last block may be partly filled, and its unwritten slots must not be read.
        const int held = std::min(end - static_cast<int>(block) * kBlock, kBlock);
        m_blocks[block]->leaveOut(kept, held);
    }
    m_allValid = false;
}

void SampleStore::visitRuns(int first, int end,
                            const std::function<void(const Run&)>& visit) const {
    first = std::max(first, 0);
    end = std::min(end, m_size);
    while (first < end) {
        const int at = m_head + first;
        const SampleBlock& block = *m_blocks[static_cast<std::size_t>(at / kBlock)];
        const int offset = at % kBlock;
        const int count = std::min(end - first, kBlock - offset);
        // A run ends at its block's end because memory is contiguous only within a block. Its
        // pointers lead into the block, so they hold only while the block lives.
        visit(block.run(offset, count));
        first += count;
    }
}

SampleSnapshot SampleStore::snapshot() const {
    SampleSnapshot shot;
    shot.m_blocks.assign(m_blocks.begin(), m_blocks.end());
    shot.m_head = m_head;
    shot.m_size = m_size;
    return shot;
}

std::size_t SampleStore::bytesHeld() const {
    std::size_t bytes = 0;
    // Counts blocks at full size even when partly filled, but not those only a snapshot still
    // holds.
    for (const auto& block : m_blocks)
        bytes += block->bytes();
    return bytes;
}

} // namespace torvex
