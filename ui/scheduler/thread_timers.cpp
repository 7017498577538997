/*
 * Splits timekeeping from handling: the tick source thread sleeps until the earliest due time and
 * posts ticks, and the thread this object lives in runs the handlers. Both share the schedule
 * under m_mutex, and the setters notify m_wake so that the sleep is worked out again. Each posted
 * tick carries its timer's generation, which dispatch() compares before it calls anything.
 */
#include "ui/scheduler/thread_timers.h"

#include <QMetaObject>

namespace torvex {

ThreadTimers::ThreadTimers(QObject* parent)
    : QObject(parent), m_tickSource([this] { runTickSource(); }) {}

// The flag is set under the lock, so the thread cannot check it and then miss the wake-up before
// it waits. The lock is released before join(), since the thread needs it to leave its wait.
ThreadTimers::~ThreadTimers() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_tickSource.join();
    // Ticks still posted to this object are discarded with it.
}

void ThreadTimers::setTimerEnabled(int timer, bool enabled) {
    if (!isTimer(timer))
        return;
    {
        std::lock_guard lock(m_mutex);
        Schedule& schedule = m_schedule[timer - 1];
        // Enabling a running timer again does not restart its period.
        if (schedule.enabled == enabled)
            return;
        schedule.enabled = enabled;
        if (enabled)
            schedule.due = Clock::now() + std::chrono::milliseconds(schedule.interval);
        else
            ++schedule.generation;
    }
    m_wake.notify_all();
}

void ThreadTimers::setTimerInterval(int timer, int milliseconds) {
    if (!isTimer(timer))
        return;
    {
        std::lock_guard lock(m_mutex);
        Schedule& schedule = m_schedule[timer - 1];
        // With an interval of 0 the due time would never pass the current time and the tick source
        // would spin.
        schedule.interval = milliseconds > 0 ? milliseconds : 1;
        if (schedule.enabled)
            schedule.due = Clock::now() + std::chrono::milliseconds(schedule.interval);
    }
    m_wake.notify_all();
}

bool ThreadTimers::timerEnabled(int timer) const {
    if (!isTimer(timer))
        return false;
    std::lock_guard lock(m_mutex);
    return m_schedule[timer - 1].enabled;
}

int ThreadTimers::timerInterval(int timer) const {
    if (!isTimer(timer))
        return 0;
    std::lock_guard lock(m_mutex);
    return m_schedule[timer - 1].interval;
}

ThreadTimers::Clock::time_point ThreadTimers::nextTickDue(int timer) const {
    if (!isTimer(timer))
        return Clock::time_point::max();
    std::lock_guard lock(m_mutex);
    const Schedule& schedule = m_schedule[timer - 1];
    return schedule.enabled ? schedule.due : Clock::time_point::max();
}

int ThreadTimers::queuedTicks(int timer) const {
    return isTimer(timer) ? m_queued[timer - 1].load() : 0;
}

void ThreadTimers::setHandler(int timer, Handler handler) {
    if (isTimer(timer))
        m_handlers[timer - 1] = std::move(handler);
}

void ThreadTimers::disableAll() {
    for (int timer = 1; timer <= kTimerCount; ++timer)
        setTimerEnabled(timer, false);
}

void ThreadTimers::runTickSource() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        const Clock::time_point now = Clock::now();
        Clock::time_point next = Clock::time_point::max();
        for (int index = 0; index < kTimerCount; ++index) {
            Schedule& schedule = m_schedule[index];
            if (!schedule.enabled)
                continue;
            if (schedule.due <= now) {
                // At the cap the tick is skipped, but the due time still moves on below.
                if (m_queued[index].load() < kMaxQueuedTicks) {
                    ++m_queued[index];
                    const std::uint64_t generation = schedule.generation;
                    // Queued, not called directly: dispatch() locks m_mutex, which this thread is
                    // holding.
                    QMetaObject::invokeMethod(
                        this, [this, index, generation] { receiveTick(index, generation); },
                        Qt::QueuedConnection);
                }
                // Keep the rate, but after a long delay of this thread start
                // afresh instead of producing a burst of catch-up ticks.
                schedule.due += std::chrono::milliseconds(schedule.interval);
                // With interval 100 and due 1000, waking at 1030 gives 1100; waking at 1250 gives
                // 1350.
                if (schedule.due <= now)
                    schedule.due = now + std::chrono::milliseconds(schedule.interval);
            }
            next = std::min(next, schedule.due);
        }
        if (next == Clock::time_point::max())
            m_wake.wait(lock);
        else
            m_wake.wait_until(lock, next);
    }
}

void ThreadTimers::receiveTick(int index, std::uint64_t generation) {
    if (m_inHandler) {
        m_waiting.emplace_back(index, generation);
        return;
    }
    dispatch(index, generation);
    while (!m_waiting.empty()) {
        const auto [waitingIndex, waitingGeneration] = m_waiting.front();
        m_waiting.pop_front();
        dispatch(waitingIndex, waitingGeneration);
    }
}

void ThreadTimers::dispatch(int index, std::uint64_t generation) {
    // Counted down before the checks, so a dropped tick frees its place too. Ticks in m_waiting
    // still count towards the cap.
    --m_queued[index];
    {
        std::lock_guard lock(m_mutex);
        const Schedule& schedule = m_schedule[index];
        if (!schedule.enabled || schedule.generation != generation)
            return;
    }
    // The lock is released by now, so a handler may call the setters. The guard lasts until
    // timeout() returns and so covers its directly connected slots.
    struct InHandler {
        bool& flag;
        explicit InHandler(bool& f) : flag(f) { flag = true; }
        ~InHandler() { flag = false; }
    } inHandler(m_inHandler);
    if (m_handlers[index])
        m_handlers[index]();
    emit timeout(index + 1);
}

} // namespace torvex
