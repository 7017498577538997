#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "capture/capture_scan.h"
#include "capture/replay_clock.h"
#include "capture/replay_source.h"
#include "ui/capture/capture_opener.h"
#include "ui/capture/steady_micros.h"

namespace torvex {

// Plays a capture file into the receive tick: before each tick it releases
// what the capture received up to the time the replay has reached.
class CapturePlayer {
public:
    explicit CapturePlayer(MicrosClock clock = steadyMicros) : m_clock(std::move(clock)) {}
    void setClock(MicrosClock clock) { m_clock = std::move(clock); }

    // Starts the records a reading of the file found replayable at the chosen
    // pace; false with the system's reason when the file cannot be opened again.
    [[nodiscard]] bool start(const std::filesystem::path& path, const CaptureSummary& summary,
                             const CaptureOpener::FileOpener& openFile, std::string& error);
    void stop();

    [[nodiscard]] bool active() const { return m_source != nullptr; }
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    [[nodiscard]] const CaptureSummary& summary() const { return m_summary; }

    // The tick's port while active.
    [[nodiscard]] ByteSource& beforeTick();
    // Every record has been passed, or all that was read before the file
    // failed (failed()).
    [[nodiscard]] bool finished() const { return m_source && m_source->finished(); }
    [[nodiscard]] bool failed() const { return m_source && m_source->failed(); }
    [[nodiscard]] std::string errorText() const { return m_source ? m_source->errorText() : ""; }
    // The recorded writes passed since the last call, in bytes.
    [[nodiscard]] std::uint64_t takeBytesSent() { return m_source ? m_source->takeBytesSent() : 0; }

    void pause();
    void resume();
    [[nodiscard]] bool paused() const { return m_replayClock.paused(); }
    void setPace(ReplayPace pace);
    [[nodiscard]] ReplayPace pace() const { return m_replayClock.pace(); }

    // Where the replay is: the capture time its clock has reached (through
    // quiet stretches too), and the capture's length (its last record).
    [[nodiscard]] std::uint64_t positionUs() const;
    [[nodiscard]] std::uint64_t durationUs() const;

private:
    MicrosClock m_clock;
    ReplayClock m_replayClock;
    std::unique_ptr<ReplaySource> m_source;
    CaptureSummary m_summary;
    std::filesystem::path m_path;
};

} // namespace torvex
