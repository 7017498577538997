#pragma once

#include <cstdint>
#include <limits>

namespace torvex {

// How fast a replay runs: a multiple of the recorded pace, or as fast as the
// receive tick takes bytes.
enum class ReplayPace { AsRecorded = 1, Double = 2, Tenfold = 10, Fastest = 0 };

// Turns the time of the machine's steady clock into the capture time a replay
// has reached. Every call is given `nowUs`, so tests drive it with their own clock.
class ReplayClock {
public:
    static constexpr std::uint64_t kEverything = std::numeric_limits<std::uint64_t>::max();

    void start(std::int64_t nowUs);
    // `takenUs` is the capture time of the last byte taken: at the fastest
    // pace the clock has no time of its own, and goes on from there.
    void setPace(ReplayPace pace, std::int64_t nowUs, std::uint64_t takenUs);
    void pause(std::int64_t nowUs, std::uint64_t takenUs);
    void resume(std::int64_t nowUs);

    [[nodiscard]] ReplayPace pace() const { return m_pace; }
    [[nodiscard]] bool paused() const { return m_paused; }
    // The capture time reached; kEverything at the fastest pace unless paused.
    [[nodiscard]] std::uint64_t position(std::int64_t nowUs) const;

private:
    void rebase(std::int64_t nowUs, std::uint64_t takenUs);

    ReplayPace m_pace = ReplayPace::AsRecorded;
    bool m_paused = false;
    std::uint64_t m_base = 0;  // capture time at the anchor
    std::int64_t m_anchor = 0; // steady time since which the capture runs at this pace
};

} // namespace torvex
