/*
 * Ties a ReplaySource to a ReplayClock: each tick releases the records up to the clock's position,
 * and the source's existence is what makes the player active.
 */
#include "ui/capture/capture_player.h"

#include <algorithm>

namespace torvex {

bool CapturePlayer::start(const std::filesystem::path& path, const CaptureSummary& summary,
                          const CaptureOpener::FileOpener& openFile, std::string& error) {
    // Opened before any member changes, so a failure leaves the player as it was.
    auto file = openFile(path, error);
    if (!file)
        return false;
    m_source = std::make_unique<ReplaySource>(std::move(file), summary);
    m_summary = summary;
    m_path = path;
    m_replayClock.start(m_clock());
    return true;
}

void CapturePlayer::stop() {
    m_source.reset();
}

// Needs an active player; m_source is dereferenced unchecked.
ByteSource& CapturePlayer::beforeTick() {
    m_source->releaseUpTo(m_replayClock.position(m_clock()));
    return *m_source;
}

void CapturePlayer::pause() {
    m_replayClock.pause(m_clock(), m_source ? m_source->readTimeUs() : 0);
}

void CapturePlayer::resume() {
    m_replayClock.resume(m_clock());
}

void CapturePlayer::setPace(ReplayPace pace) {
    m_replayClock.setPace(pace, m_clock(), m_source ? m_source->readTimeUs() : 0);
}

// The later of clock and last read time, capped at the duration: clock 7 s and read 6 s give 7 s;
// at the fastest pace the clock counts as 0, giving 6 s.
std::uint64_t CapturePlayer::positionUs() const {
    if (!m_source)
        return 0;
    // Past the last byte the replay still runs on to the capture's end.
    if (m_source->finished())
        return m_source->durationUs();
    const std::uint64_t clock = m_replayClock.position(m_clock());
    // At the fastest pace the clock has no time of its own.
    const std::uint64_t reached = clock == ReplayClock::kEverything ? 0 : clock;
    return std::min(std::max(reached, m_source->readTimeUs()), m_source->durationUs());
}

std::uint64_t CapturePlayer::durationUs() const {
    return m_source ? m_source->durationUs() : 0;
}

} // namespace torvex
