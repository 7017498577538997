/*
 * Keeps a capture time and the steady time it belongs to, and works out the position as that base
 * plus the time since, multiplied by the pace. Changing the pace or pausing first folds the
 * progress so far into the base.
 */
#include "capture/replay_clock.h"

#include <algorithm>

namespace torvex {

void ReplayClock::start(std::int64_t nowUs) {
    m_base = 0;
    m_anchor = nowUs;
    m_paused = false;
}

void ReplayClock::rebase(std::int64_t nowUs, std::uint64_t takenUs) {
    if (!m_paused)
        m_base = m_pace == ReplayPace::Fastest ? takenUs : position(nowUs);
    m_anchor = nowUs;
}

void ReplayClock::setPace(ReplayPace pace, std::int64_t nowUs, std::uint64_t takenUs) {
    // Must come before the new pace is set, since the time gone by ran at the old one: 3 s at
    // Double add 6 s to the base.
    rebase(nowUs, takenUs);
    m_pace = pace;
}

void ReplayClock::pause(std::int64_t nowUs, std::uint64_t takenUs) {
    if (m_paused)
        return;
    rebase(nowUs, takenUs);
    m_paused = true;
}

void ReplayClock::resume(std::int64_t nowUs) {
    if (!m_paused)
        return;
    // The base still holds the position of the pause, so moving the anchor leaves the paused time
    // out.
    m_anchor = nowUs;
    m_paused = false;
}

std::uint64_t ReplayClock::position(std::int64_t nowUs) const {
    if (m_paused)
        return m_base;
    if (m_pace == ReplayPace::Fastest)
        return kEverything;
    // A time before the anchor counts as no progress; a negative value would turn huge in the
    // unsigned product.
    const std::int64_t elapsed = std::max<std::int64_t>(0, nowUs - m_anchor);
    return m_base + static_cast<std::uint64_t>(elapsed) * static_cast<std::uint64_t>(m_pace);
}

} // namespace torvex
