#include "ui/capture/capture_player.h"

namespace torvex {

CaptureFile CapturePlayer::open(const std::filesystem::path& path) {
    auto capture = std::make_unique<CaptureFile>(readCaptureFile(path));
    if (!capture->usable()) {
        CaptureFile refused = std::move(*capture);
        refused.bytes.clear();
        return refused;
    }
    CaptureFile summary;
    summary.status = capture->status;
    summary.problemOffset = capture->problemOffset;
    summary.header = capture->header;
    m_capture = std::move(capture);
    m_source = std::make_unique<ReplaySource>(*m_capture);
    m_path = path;
    m_replayClock.start(m_clock());
    return summary;
}

void CapturePlayer::stop() {
    m_source.reset();
    m_capture.reset();
}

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

std::uint64_t CapturePlayer::positionUs() const {
    if (!m_source)
        return 0;
    // Past the last byte the replay still runs on to the capture's end.
    return m_source->finished() ? m_source->durationUs() : m_source->readTimeUs();
}

std::uint64_t CapturePlayer::durationUs() const {
    return m_source ? m_source->durationUs() : 0;
}

} // namespace torvex
