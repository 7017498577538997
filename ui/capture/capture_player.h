#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "capture/capture_reader.h"
#include "capture/replay_clock.h"
#include "capture/replay_source.h"
#include "ui/capture/steady_micros.h"

namespace torvex {

// Plays a capture file into the receive tick: before each tick it releases
// what the capture received up to the time the replay has reached.
class CapturePlayer {
public:
    explicit CapturePlayer(MicrosClock clock = steadyMicros) : m_clock(std::move(clock)) {}
    void setClock(MicrosClock clock) { m_clock = std::move(clock); }

    // Reads the file and starts it at the chosen pace; a file that cannot be
    // replayed changes nothing and comes back with its status (never usable).
    [[nodiscard]] CaptureFile open(const std::filesystem::path& path);
    void stop();

    [[nodiscard]] bool active() const { return m_source != nullptr; }
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    [[nodiscard]] const CaptureFile* capture() const { return m_capture.get(); }

    // The tick's port while active.
    [[nodiscard]] ByteSource& beforeTick();
    // Every received byte has been taken.
    [[nodiscard]] bool finished() const { return m_source && m_source->finished(); }

    void pause();
    void resume();
    [[nodiscard]] bool paused() const { return m_replayClock.paused(); }
    void setPace(ReplayPace pace);
    [[nodiscard]] ReplayPace pace() const { return m_replayClock.pace(); }

    // Where the replay is: the capture time of the last byte taken, and the
    // capture's length (its last record).
    [[nodiscard]] std::uint64_t positionUs() const;
    [[nodiscard]] std::uint64_t durationUs() const;

private:
    MicrosClock m_clock;
    ReplayClock m_replayClock;
    std::unique_ptr<CaptureFile> m_capture;
    std::unique_ptr<ReplaySource> m_source;
    std::filesystem::path m_path;
};

} // namespace torvex
