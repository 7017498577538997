#pragma once
// The nine periodic timers as the handlers see them: enable, disable and set
// the interval of timer 1 … 9. The window's scheduler provides them; tests
// use a fake.

namespace torvex {

inline constexpr int kTimerCount = 9;
inline constexpr int kTimerKeyControl = 7;    // 20 ms, keyboard and mouse control
inline constexpr int kTimerTick = 8;          // 40 ms, receive pipeline and display refresh
inline constexpr int kTimerEditorCommit = 9;  // 100 ms one-shot, editor commit

class TimerControl {
public:
    virtual ~TimerControl() = default;
    // Enabling an enabled timer changes nothing; disabling drops its queued ticks.
    virtual void setTimerEnabled(int timer, bool enabled) = 0;
    // 0 or less counts as 1 ms; on a running timer the period restarts.
    virtual void setTimerInterval(int timer, int milliseconds) = 0;
    [[nodiscard]] virtual bool timerEnabled(int timer) const = 0;
    [[nodiscard]] virtual int timerInterval(int timer) const = 0;
};

} // namespace torvex
