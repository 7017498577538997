#pragma once
// What the simulated controller sends and when, on a clock it is given: each
// frame kind at its rate, queued in order and paced to the line.
// - Real time (the default): a frame that finds the queue full is skipped
//   and counted; it takes no number, so the custom frame's counter and the
//   debug step count run on without a gap in what is sent.
//   When the line refuses bytes (nobody reads it and its buffer is full),
//   the frames waiting here are dropped and counted as skipped too: a reader
//   that comes back gets live frames, not a burst of old ones.
// - Late (`sendLate`): a frame that finds the queue full waits for room and
//   goes out late; nothing is skipped.
// A hold lets the group on the line (a debug step) finish and then writes
// and makes nothing until it ends; time stands still meanwhile, so the
// schedule goes on afterwards without a burst.

#include <chrono>
#include <cstdint>
#include <optional>

#include "tools/sim/flight_model.h"
#include "tools/sim/line_pacer.h"
#include "tools/sim/loop_model.h"
#include "tools/sim/output_queue.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/step_model.h"

namespace torvex::sim {

class FrameSource {
public:
    using Clock = std::chrono::steady_clock;

    FrameSource(const SimOptions& options, Clock::time_point start);

    // Queues every frame due by `now` (nothing while holding).
    void produce(Clock::time_point now);

    // How many bytes from data() may be written now: what the line's pace
    // allows, and while holding no further than the end of the group.
    [[nodiscard]] std::size_t writable(Clock::time_point now);
    [[nodiscard]] const std::uint8_t* data() const { return m_out.data(); }
    void written(std::size_t count);
    // The line took less than writable() offered.
    void lineRefused();

    void hold(Clock::time_point now);
    void resume(Clock::time_point now);
    [[nodiscard]] bool holding() const { return m_holding; }
    // Holding, and the line is at the end of a group: nothing more goes out.
    [[nodiscard]] bool held() const { return m_holding && m_out.bytesToGroupEnd() == 0; }

    [[nodiscard]] const OutputQueue& queue() const { return m_out; }
    // Frames of each kind that were due but never queued; for Noise the bytes.
    [[nodiscard]] const KindCounts& skipped() const { return m_skipped; }

private:
    // A frame kind due every `period`; a period of zero is off.
    struct Schedule {
        Clock::duration period{};
        Clock::time_point next{};
    };

    template <typename Make> void produceDue(Schedule& schedule, Clock::time_point now, Make make);
    [[nodiscard]] bool offer(FrameKind kind, const Frame& frame);
    [[nodiscard]] double modelSeconds(Clock::time_point at) const;

    bool m_sendLate;
    TextMode m_text;
    std::uint16_t m_headerEvery = 1; // csv lines between two header lines
    Clock::time_point m_modelStart; // moves on by the length of each hold
    FlightModel m_model;
    std::optional<StepModel> m_stepModel;
    std::optional<LoopModel> m_loopModel;
    LinePacer m_pacer;
    OutputQueue m_out;
    Schedule m_flight, m_rc, m_debug, m_custom, m_noise, m_step, m_loop;
    std::uint16_t m_customNumber = 0;
    int m_debugStep = 0;
    KindCounts m_skipped{};
    bool m_holding = false;
    Clock::time_point m_holdStart{};
};

} // namespace torvex::sim
