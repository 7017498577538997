#include "tools/sim/frame_source.h"

#include <algorithm>
#include <cmath>

namespace torvex::sim {

namespace {

FrameSource::Clock::duration periodOf(double hz) {
    if (hz <= 0)
        return {};
    return std::chrono::duration_cast<FrameSource::Clock::duration>(
        std::chrono::duration<double>(1.0 / hz));
}

// A fifth of a second of line time may wait; a peer that reads nothing
// makes the simulator skip (or hold back) frames instead of queueing without end.
std::size_t queueLimit(const LinePacer& pacer) {
    if (!pacer.paced())
        return 64 * 1024;
    // At 115200 baud this is 11520 / 5 = 2304 bytes; at 9600 baud it is 192, which the floor
    // raises to 256.
    return std::max<std::size_t>(256, static_cast<std::size_t>(pacer.bytesPerSecond() / 5));
}

} // namespace

FrameSource::FrameSource(const SimOptions& options, Clock::time_point start)
    : m_sendLate(options.sendLate), m_text(options.text), m_modelStart(start), m_model(options.seed),
      m_pacer(options.baud, start), m_out(queueLimit(m_pacer)) {
    // Printed lines alone stand for a controller that has no binary frames yet.
    const bool textOnly = options.text == TextMode::Names || options.text == TextMode::Csv;
    for (auto [schedule, hz] : {std::pair{&m_flight, textOnly ? 0.0 : options.flightHz},
                                {&m_rc, textOnly ? 0.0 : options.rcHz},
                                {&m_debug, textOnly ? 0.0 : options.debugHz},
                                {&m_custom, options.customHz},
                                {&m_noise, options.noiseRate},
                                {&m_step, options.step ? options.stepHz : 0.0},
                                {&m_loop, options.loop ? options.loopHz : 0.0}}) {
        schedule->period = periodOf(hz);
        schedule->next = start;
    }
    if (options.step)
        m_stepModel.emplace(*options.step, options.seed);
    if (options.loop)
        m_loopModel.emplace(*options.loop, options.seed);
    m_headerEvery = static_cast<std::uint16_t>(std::clamp(std::lround(options.customHz), 1L, 60000L));
}

double FrameSource::modelSeconds(Clock::time_point at) const {
    return std::chrono::duration<double>(at - m_modelStart).count();
}

bool FrameSource::offer(FrameKind kind, const Frame& frame) {
    if (m_out.push(kind, frame))
        return true;
    if (!m_sendLate)
        m_skipped[kindIndex(kind)] +=
            kind == FrameKind::Noise ? static_cast<std::int64_t>(frame.size()) : 1;
    return false;
}

// `make(t)` queues the frame due at model time t and says whether it fit.
template <typename Make>
void FrameSource::produceDue(Schedule& schedule, Clock::time_point now, Make make) {
    if (schedule.period == Clock::duration{})
        return;
    // A late call makes one frame per missed period, each for its own due time. In late mode a
    // refusal leaves `next` alone, so the same due time is tried again on the next call.
    while (schedule.next <= now) {
        if (!make(modelSeconds(schedule.next)) && m_sendLate)
            return; // it waits for room and goes late
        schedule.next += schedule.period;
    }
}

void FrameSource::produce(Clock::time_point now) {
    if (m_holding)
        return;
    produceDue(m_flight, now,
               [&](double t) { return offer(FrameKind::Flight, m_model.flightFrame(t)); });
    produceDue(m_rc, now, [&](double t) { return offer(FrameKind::Rc, m_model.rcFrame(t)); });
    produceDue(m_debug, now, [&](double) {
        const std::vector<Frame> step = m_model.debugStep(m_debugStep);
        if (m_out.pushGroup(FrameKind::Debug, step)) {
            ++m_debugStep;
            return true;
        }
        if (!m_sendLate)
            m_skipped[kindIndex(FrameKind::Debug)] += static_cast<std::int64_t>(step.size());
        return false;
    });
    produceDue(m_custom, now, [&](double t) {
        if (m_text != TextMode::Off) {
            // A header goes with the line it is in front of, or with neither.
            std::vector<Frame> lines;
            if (m_text == TextMode::Csv && m_customNumber % m_headerEvery == 0)
                lines.push_back(headerLine());
            lines.push_back(telemetryLine(m_text, t, m_customNumber));
            if (!m_out.pushGroup(FrameKind::Custom, lines)) {
                if (!m_sendLate)
                    m_skipped[kindIndex(FrameKind::Custom)] += 1;
                return false;
            }
        } else if (!offer(FrameKind::Custom, m_model.customFrame(t, m_customNumber))) {
            return false;
        }
        ++m_customNumber;
        return true;
    });
    produceDue(m_step, now,
               [&](double t) { return offer(FrameKind::Step, m_stepModel->frame(t)); });
    produceDue(m_loop, now,
               [&](double t) { return offer(FrameKind::Loop, m_loopModel->frame(t)); });
    produceDue(m_noise, now, [&](double) {
        if (m_model.coinFlip())
            return offer(FrameKind::Noise, m_model.noiseBytes());
        return offer(FrameKind::BadSum, m_model.badSumFrame());
    });
}

std::size_t FrameSource::writable(Clock::time_point now) {
    std::size_t bytes = m_holding ? m_out.bytesToGroupEnd() : m_out.size();
    if (bytes == 0)
        return 0;
    return static_cast<std::size_t>(
        std::min<std::int64_t>(m_pacer.allowance(now), static_cast<std::int64_t>(bytes)));
}

void FrameSource::written(std::size_t count) {
    m_out.written(count);
    m_pacer.spend(static_cast<std::int64_t>(count));
}

// What waited behind a refusing line would reach the reader late. The
// dropped frames are the newest ones, so giving their numbers back keeps the
// counter and the debug steps without a gap in what is sent.
void FrameSource::lineRefused() {
    if (m_sendLate)
        return;
    const DroppedFrames dropped = m_out.dropUnstarted();
    for (std::size_t kind = 0; kind < m_skipped.size(); ++kind)
        m_skipped[kind] += dropped.frames[kind];
    // The subtraction wraps as the counter does: from 2, three dropped frames lead back to 65535.
    m_customNumber =
        static_cast<std::uint16_t>(m_customNumber - dropped.groups[kindIndex(FrameKind::Custom)]);
    m_debugStep -= static_cast<int>(dropped.groups[kindIndex(FrameKind::Debug)]);
}

void FrameSource::hold(Clock::time_point now) {
    if (m_holding)
        return;
    m_holding = true;
    m_holdStart = now;
}

void FrameSource::resume(Clock::time_point now) {
    if (!m_holding)
        return;
    m_holding = false;
    const Clock::duration held = now - m_holdStart;
    m_modelStart += held;
    for (Schedule* schedule : {&m_flight, &m_rc, &m_debug, &m_custom, &m_noise, &m_step, &m_loop})
        schedule->next += held;
}

} // namespace torvex::sim
