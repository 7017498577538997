#pragma once

#include <QObject>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "serial/timer_control.h"

namespace torvex {

// The window's nine periodic timers. One tick-source thread keeps the
// schedule and queues every tick to the GUI thread, where the handlers run
// one at a time:
// - ticks are never merged: after a stall of the GUI thread the queued ticks
//   run back to back;
// - a tick of a timer that was disabled after it was queued is dropped;
// - the period is kept by the tick source, so a slow handler does not stretch it;
// - a new interval on a running timer restarts its period;
// - a handler is never entered while another one runs, even when it spins a
//   nested event loop (a modal message box): ticks arriving meanwhile wait
//   and run in order once it returns.
// At most kMaxQueuedTicks ticks of one timer wait at a time, so a handler
// that is always slower than its interval cannot fill the memory; further
// ticks are not produced until the backlog shrinks.
class ThreadTimers : public QObject, public TimerControl {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    using Handler = std::function<void()>;

    static constexpr int kDefaultInterval = 1000;
    static constexpr int kMaxQueuedTicks = 1000;

    explicit ThreadTimers(QObject* parent = nullptr);
    ~ThreadTimers() override;

    ThreadTimers(const ThreadTimers&) = delete;
    ThreadTimers& operator=(const ThreadTimers&) = delete;

    void setTimerEnabled(int timer, bool enabled) override;
    void setTimerInterval(int timer, int milliseconds) override;
    [[nodiscard]] bool timerEnabled(int timer) const override;
    [[nodiscard]] int timerInterval(int timer) const override;

    // The handler of timer 1 … 9, called on the GUI thread before timeout().
    void setHandler(int timer, Handler handler);
    void disableAll();

    // When the tick source produces the next tick of an enabled timer.
    [[nodiscard]] Clock::time_point nextTickDue(int timer) const;
    // Ticks of a timer posted to the GUI thread and not yet handled or dropped.
    [[nodiscard]] int queuedTicks(int timer) const;

signals:
    void timeout(int timer);

private:
    struct Schedule {
        bool enabled = false;
        int interval = kDefaultInterval;
        std::uint64_t generation = 0; // bumped on disable; older ticks are stale
        Clock::time_point due{};
    };

    [[nodiscard]] static bool isTimer(int timer) { return timer >= 1 && timer <= kTimerCount; }
    void runTickSource();
    void receiveTick(int index, std::uint64_t generation);
    void dispatch(int index, std::uint64_t generation);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::array<Schedule, kTimerCount> m_schedule{};
    std::array<std::atomic<int>, kTimerCount> m_queued{}; // posted, not yet handled or dropped
    bool m_stopping = false;

    // GUI thread only.
    std::array<Handler, kTimerCount> m_handlers;
    bool m_inHandler = false;
    std::deque<std::pair<int, std::uint64_t>> m_waiting; // ticks that came during a handler

    std::thread m_tickSource; // last: starts after everything above exists
};

} // namespace torvex
