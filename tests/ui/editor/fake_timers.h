#pragma once

#include <array>
#include <functional>
#include <vector>

#include "serial/timer_control.h"

namespace torvex::test {

// Records what the handlers do to the nine timers and lets a test deliver a
// tick by hand. A tick of a disabled timer is dropped, as the scheduler does.
class FakeTimers : public TimerControl {
public:
    enum class Op { Interval, Enable };
    struct Call {
        Op op;
        int timer;
        int value; // milliseconds, or 1/0 for enable/disable
        bool operator==(const Call&) const = default;
    };

    void setTimerEnabled(int timer, bool enabled) override {
        calls.push_back({Op::Enable, timer, enabled ? 1 : 0});
        m_enabled.at(static_cast<std::size_t>(timer)) = enabled;
    }
    void setTimerInterval(int timer, int milliseconds) override {
        calls.push_back({Op::Interval, timer, milliseconds});
        m_interval.at(static_cast<std::size_t>(timer)) = milliseconds <= 0 ? 1 : milliseconds;
    }
    [[nodiscard]] bool timerEnabled(int timer) const override {
        return m_enabled.at(static_cast<std::size_t>(timer));
    }
    [[nodiscard]] int timerInterval(int timer) const override {
        return m_interval.at(static_cast<std::size_t>(timer));
    }

    // Delivers one tick of `timer`; false when it was dropped.
    bool fire(int timer) {
        if (!timerEnabled(timer) || !handlers.at(static_cast<std::size_t>(timer)))
            return false;
        handlers.at(static_cast<std::size_t>(timer))();
        return true;
    }

    std::array<std::function<void()>, kTimerCount + 1> handlers;
    std::vector<Call> calls;

private:
    std::array<bool, kTimerCount + 1> m_enabled{};
    std::array<int, kTimerCount + 1> m_interval{1000, 1000, 1000, 1000, 1000,
                                                1000, 1000, 1000, 1000, 1000};
};

} // namespace torvex::test
