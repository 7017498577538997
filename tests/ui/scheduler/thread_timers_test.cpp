/*
 * Checks periodic timers, numbered 1 to 9, whose ticks are produced while the GUI thread is busy
 * but handled only when that thread turns its event loop. The tests therefore work in two phases:
 * they hold the GUI thread until queuedTicks reports a backlog, then change the timers and process
 * events to see which ticks come through. Handlers and the timeout signal both serve as evidence
 * of a handled tick. Where a test needs no further tick, it switches to an interval of 100000 ms,
 * far longer than the test runs.
 */
#include "ui/scheduler/thread_timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace torvex {
namespace {

using namespace std::chrono_literals;

// Liveness guard only: a waiting test gives up after this long instead of hanging.
constexpr int kGiveUpMs = 10000;

// Sleeps without processing events, so ticks that fall due meanwhile stay queued until a later
// processEvents. It suits checks that need time to pass rather than a given number of ticks.
void blockGuiThread(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

// Keeps the GUI thread from its event loop until `done` holds (the tick
// source has queued what the test needs) or the guard runs out.
template <typename Predicate> bool blockGuiThreadUntil(Predicate done) {
    QElapsedTimer guard;
    guard.start();
    while (!done()) {
        // Giving up returns false, which the callers turn into a test failure.
        if (guard.elapsed() > kGiveUpMs)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Runs the event loop until `done` holds or the guard runs out.
template <typename Predicate> bool spinUntil(Predicate done) {
    QElapsedTimer guard;
    guard.start();
    while (!done()) {
        if (guard.elapsed() > kGiveUpMs)
            return false;
        // The 5 ms limit brings control back to the predicate even when a fast timer keeps posting
        // events.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Ticks of every timer, in the order they were handled.
struct TickLog {
    std::vector<int> ticks;
    // The connection captures this object's address, so a log must stay where it was built for as
    // long as timeouts can be emitted.
    explicit TickLog(ThreadTimers& timers) {
        QObject::connect(&timers, &ThreadTimers::timeout,
                         [this](int timer) { ticks.push_back(timer); });
    }
    [[nodiscard]] int count(int timer) const {
        return int(std::count(ticks.begin(), ticks.end(), timer));
    }
};

TEST(ThreadTimers, StartsDisabledWithTheDefaultInterval) {
    ThreadTimers timers;
    for (int timer = 1; timer <= kTimerCount; ++timer) {
        EXPECT_FALSE(timers.timerEnabled(timer));
        EXPECT_EQ(timers.timerInterval(timer), 1000);
    }
}

TEST(ThreadTimers, IntervalOfZeroOrLessIsOneMillisecond) {
    ThreadTimers timers;
    // Values below 1 are raised to 1, down to the smallest 32-bit integer, while 1 and 40 are
    // stored unchanged. All cases use timer 9, each overwriting the one before.
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {INT32_MIN, 1}, {1, 1}, {40, 40}};
    for (const auto& [typed, stored] : cases) {
        timers.setTimerInterval(9, typed);
        EXPECT_EQ(timers.timerInterval(9), stored) << typed;
    }
    EXPECT_FALSE(timers.timerEnabled(9)) << "an interval alone does not start a timer";
}

TEST(ThreadTimers, IgnoresTimersOutsideOneToNine) {
    ThreadTimers timers;
    timers.setTimerEnabled(0, true);
    timers.setTimerEnabled(10, true);
    timers.setTimerInterval(-1, 5);
    EXPECT_FALSE(timers.timerEnabled(0));
    EXPECT_FALSE(timers.timerEnabled(10));
    // An interval of 0 cannot be mistaken for a real timer's, because stored intervals are at
    // least 1.
    EXPECT_EQ(timers.timerInterval(10), 0);
}

TEST(ThreadTimers, TicksRunOnTheGuiThreadAndCarryTheirTimer) {
    ThreadTimers timers;
    TickLog log(timers);
    int handled = 0;
    QThread* handlerThread = nullptr;
    timers.setHandler(3, [&] {
        ++handled;
        handlerThread = QThread::currentThread();
    });
    timers.setTimerInterval(3, 10);
    timers.setTimerEnabled(3, true);
    ASSERT_TRUE(spinUntil([&] { return handled >= 3; }));
    timers.setTimerEnabled(3, false);
    EXPECT_EQ(handlerThread, QCoreApplication::instance()->thread());
    // Equal counts mean that no timer other than 3 emitted a timeout.
    EXPECT_EQ(log.count(3), int(log.ticks.size()));
}

TEST(ThreadTimers, TicksQueuedDuringAStallAreAllHandled) {
    ThreadTimers timers;
    TickLog log(timers);
    timers.setTimerInterval(1, 20);
    timers.setTimerEnabled(1, true);
    ASSERT_TRUE(blockGuiThreadUntil([&] { return timers.queuedTicks(1) >= 5; }));
    const int queued = timers.queuedTicks(1);

    // One pass of the event loop handles every tick posted so far.
    QCoreApplication::processEvents();
    timers.setTimerEnabled(1, false);
    // More ticks may be posted between reading the count and processing events, so the log can
    // exceed `queued` but must not fall short of it.
    EXPECT_GE(log.count(1), queued);
}

TEST(ThreadTimers, SlowHandlerDoesNotStretchThePeriod) {
    ThreadTimers timers;
    int handled = 0;
    int backlog = 0;
    bool producedMeanwhile = false;
    // The first run lasts until three more ticks have come: the tick source
    // keeps the period while a handler runs. Then that backlog runs whole.
    timers.setHandler(2, [&] {
        // Only the first run blocks. Later runs just count themselves, so the backlog can drain
        // quickly.
        if (handled++ > 0)
            return;
        producedMeanwhile = blockGuiThreadUntil([&] { return timers.queuedTicks(2) >= 3; });
        backlog = timers.queuedTicks(2);
    });
    timers.setTimerInterval(2, 10);
    timers.setTimerEnabled(2, true);
    // With a backlog of 3, `handled` must reach 4: the slow run plus the three that waited. The
    // test for a positive backlog keeps the wait from ending before the slow run has recorded one.
    ASSERT_TRUE(spinUntil([&] { return backlog > 0 && handled >= 1 + backlog; }));
    timers.disableAll();
    EXPECT_TRUE(producedMeanwhile);
}

TEST(ThreadTimers, DisablingDropsQueuedTicks) {
    ThreadTimers timers;
    TickLog log(timers);
    int handled = 0;
    timers.setHandler(4, [&] { ++handled; });
    timers.setTimerInterval(4, 5);
    timers.setTimerEnabled(4, true);
    // Ticks are already waiting when the timer is disabled, so the test covers dropping them and
    // not merely stopping new ones.
    ASSERT_TRUE(blockGuiThreadUntil([&] { return timers.queuedTicks(4) >= 3; }));
    timers.setTimerEnabled(4, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(log.ticks.empty());
}

TEST(ThreadTimers, DisableAllStopsEveryTimerAndDropsItsTicks) {
    ThreadTimers timers;
    TickLog log(timers);
    for (int timer = 1; timer <= kTimerCount; ++timer) {
        timers.setTimerInterval(timer, 5);
        timers.setTimerEnabled(timer, true);
    }
    // Waits until each timer has at least one tick queued, so that disableAll has something to
    // drop for every one of them.
    ASSERT_TRUE(blockGuiThreadUntil([&] {
        for (int timer = 1; timer <= kTimerCount; ++timer)
            if (timers.queuedTicks(timer) == 0)
                return false;
        return true;
    }));
    timers.disableAll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.ticks.empty());
    for (int timer = 1; timer <= kTimerCount; ++timer)
        EXPECT_FALSE(timers.timerEnabled(timer));
}

TEST(ThreadTimers, TicksQueuedBeforeADisableStayDroppedAfterReEnabling) {
    ThreadTimers timers;
    int handled = 0;
    timers.setHandler(5, [&] { ++handled; });
    timers.setTimerInterval(5, 5);
    timers.setTimerEnabled(5, true);
    ASSERT_TRUE(blockGuiThreadUntil([&] { return timers.queuedTicks(5) >= 2; }));
    timers.setTimerEnabled(5, false);
    // With the next tick 100 seconds away, any tick handled below could only be one queued before
    // the disable.
    timers.setTimerInterval(5, 100000);
    timers.setTimerEnabled(5, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 0);
}

TEST(ThreadTimers, OneShotHandlerThatDisablesItselfRunsOnce) {
    ThreadTimers timers;
    int commits = 0;
    timers.setHandler(9, [&] {
        // The interval of 0 is stored as 1, which the last check of the test confirms.
        timers.setTimerInterval(9, 0);
        timers.setTimerEnabled(9, false);
        ++commits;
    });
    timers.setTimerInterval(9, 5);
    timers.setTimerEnabled(9, true);
    // Several ticks queue up behind the first.
    ASSERT_TRUE(blockGuiThreadUntil([&] { return timers.queuedTicks(9) >= 3; }));
    ASSERT_TRUE(spinUntil([&] { return commits >= 1; }));
    // Thirty milliseconds is several periods at either the old 5 ms or the new 1 ms interval, so a
    // timer still running would have queued another tick.
    blockGuiThread(30ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(timers.timerInterval(9), 1);
}

TEST(ThreadTimers, EnablingAnEnabledTimerKeepsItsPeriod) {
    ThreadTimers timers;
    timers.setTimerInterval(6, 100000);
    timers.setTimerEnabled(6, true);
    const auto due = timers.nextTickDue(6);
    std::this_thread::sleep_for(20ms);
    // Enabling again must not re-arm the timer. If it did, the due time would move at least 20 ms
    // later and the comparison would fail.
    timers.setTimerEnabled(6, true);
    EXPECT_EQ(timers.nextTickDue(6), due);
}

TEST(ThreadTimers, NewIntervalRestartsTheRunningPeriod) {
    ThreadTimers timers;
    timers.setTimerInterval(7, 100000);
    timers.setTimerEnabled(7, true);
    const auto firstDue = timers.nextTickDue(7);
    std::this_thread::sleep_for(20ms);
    const auto changedAt = ThreadTimers::Clock::now();
    // The value is the same as before, yet setting it starts a new period counted from now.
    timers.setTimerInterval(7, 100000);
    EXPECT_GE(timers.nextTickDue(7), changedAt + 100000ms);
    EXPECT_GT(timers.nextTickDue(7), firstDue);
}

TEST(ThreadTimers, NewIntervalOnAFastTimerTakesEffect) {
    ThreadTimers timers;
    int handled = 0;
    timers.setHandler(8, [&] { ++handled; });
    timers.setTimerInterval(8, 10);
    timers.setTimerEnabled(8, true);
    ASSERT_TRUE(spinUntil([&] { return handled >= 2; }));
    timers.setTimerInterval(8, 100000);
    QCoreApplication::processEvents(); // what was posted before the change
    const int before = handled;
    // Twenty of the old 10 ms periods pass here. `before` was read after the posted ticks were
    // handled, so an old period still in force would show as a higher count.
    blockGuiThread(200ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, before);
    EXPECT_TRUE(timers.timerEnabled(8));
}

TEST(ThreadTimers, IntervalOnADisabledTimerIsKeptForTheNextStart) {
    ThreadTimers timers;
    timers.setTimerInterval(1, 15);
    timers.setTimerEnabled(1, true);
    timers.setTimerEnabled(1, false);
    timers.setTimerInterval(1, 100000);
    // A disabled timer reports the latest possible time point as its due time, and changing its
    // interval does not arm it.
    EXPECT_EQ(timers.nextTickDue(1), ThreadTimers::Clock::time_point::max());
    const auto enabledAt = ThreadTimers::Clock::now();
    timers.setTimerEnabled(1, true);
    // The old interval of 15 ms would give a due time far too early. `enabledAt` is read before
    // enabling, which makes it a sound lower bound.
    EXPECT_GE(timers.nextTickDue(1), enabledAt + 100000ms);
}

TEST(ThreadTimers, HandlersNeverOverlapEvenWithANestedEventLoop) {
    ThreadTimers timers;
    bool inSlowHandler = false;
    int overlaps = 0;
    int fastAfterSlow = 0;
    int slowRuns = 0;
    timers.setHandler(1, [&] {
        if (slowRuns++ > 0)
            return;
        inSlowHandler = true;
        // As a modal message box would: keep the event loop turning.
        QElapsedTimer spin;
        spin.start();
        // About thirty periods of timer 2 fall within these 150 ms while events are being
        // processed, giving its handler ample chance to run inside this one.
        while (spin.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        inSlowHandler = false;
    });
    timers.setHandler(2, [&] {
        if (inSlowHandler)
            ++overlaps;
        else if (slowRuns > 0)
            ++fastAfterSlow;
    });
    timers.setTimerInterval(1, 10);
    timers.setTimerInterval(2, 5);
    timers.setTimerEnabled(1, true);
    timers.setTimerEnabled(2, true);
    // Ten fast runs after the slow one show that timer 2 carries on. Without this wait, zero
    // overlaps would also result from a timer that never ticked.
    ASSERT_TRUE(spinUntil([&] { return fastAfterSlow >= 10; }));
    timers.disableAll();
    EXPECT_EQ(overlaps, 0);
}

TEST(ThreadTimers, BacklogOfOneTimerIsBounded) {
    ThreadTimers timers;
    TickLog log(timers);
    timers.setTimerInterval(3, 1);
    timers.setTimerEnabled(3, true);
    ASSERT_TRUE(blockGuiThreadUntil([&] { return timers.queuedTicks(3) >= 1; }));
    blockGuiThread(1500ms); // more than the bound's worth of periods
    // Slowing the timer stops the supply but keeps the queued ticks. Disabling it would drop them
    // and leave nothing to count.
    timers.setTimerInterval(3, 100000);
    QCoreApplication::processEvents();
    EXPECT_GT(log.count(3), 0);
    EXPECT_LE(log.count(3), ThreadTimers::kMaxQueuedTicks);
}

TEST(ThreadTimers, DestroyingARunningSchedulerStopsItsTicks) {
    int handled = 0;
    {
        // The inner scope destroys the scheduler while its timer is enabled and the GUI thread has
        // processed no events. `handled` is declared outside because the handler refers to it.
        ThreadTimers timers;
        timers.setHandler(1, [&] { ++handled; });
        timers.setTimerInterval(1, 1);
        timers.setTimerEnabled(1, true);
        blockGuiThread(30ms);
    }
    // Any tick that outlived the scheduler would be delivered in this pass.
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 0);
}

} // namespace
} // namespace torvex
