#include "wave/outlier_fence.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <vector>

namespace torvex {

namespace {

// The `keep` values that sort first by `before` seen so far; top() is the
// last of them, the value of rank keep − 1.
template <typename Before> class Extremes {
public:
    explicit Extremes(std::size_t keep) : m_keep(keep) {}
    void add(double value) {
        if (m_heap.size() < m_keep) {
            m_heap.push(value);
        } else if (Before{}(value, m_heap.top())) {
            m_heap.pop();
            m_heap.push(value);
        }
    }
    [[nodiscard]] double top() const { return m_heap.top(); }

private:
    std::size_t m_keep;
    std::priority_queue<double, std::vector<double>, Before> m_heap;
};

} // namespace

ValueRange outlierFence(const SampleStore& store) {
    const ValueRange everything{-std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::infinity()};
    const int size = store.size();
    // One walk with two small heaps instead of a sorted copy: a curve may
    // hold ten million samples.
    const auto setAside = static_cast<std::size_t>(std::max(1, size / 100));
    Extremes<std::less<double>> lowest(setAside + 1);     // a max-heap of the lowest
    Extremes<std::greater<double>> highest(setAside + 1); // a min-heap of the highest
    std::size_t finite = 0;
    for (int i = 0; i < size; ++i) {
        const double y = store.valueAt(i);
        if (!std::isfinite(y))
            continue;
        ++finite;
        lowest.add(y);
        highest.add(y);
    }
    if (finite < 3)
        return everything;
    // With few values the two ranks may cross; then the middle value alone is left.
    const double low = std::min(lowest.top(), highest.top());
    const double high = std::max(lowest.top(), highest.top());
    double spread = high - low;
    if (!(spread > 0)) // a constant curve: its own size, or 1, is the spread
        spread = std::max(std::abs(low), 1.0);
    return {low - kOutlierSpreads * spread, high + kOutlierSpreads * spread};
}

} // namespace torvex
