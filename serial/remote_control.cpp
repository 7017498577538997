/*
 * Keeps the channel values in the shared telemetry, where each tick reads the previous ones, steps
 * them through controlTick and stores the result for the next. Switching on must seed those values
 * and the cursor origin before the timer starts, since the ticks build on both. Switching off runs
 * one tick by hand and then stops the timer.
 */
#include "serial/remote_control.h"

#include "serial/counted_write.h"

namespace torvex {

void RemoteControl::swc_keycontrolChange(bool on) {
    Telemetry& t = m_state.telemetry;
    if (on) {
        storeRcChannels(t, {kChannelMin,
                            kChannelCentre,
                            kChannelCentre,
                            kChannelCentre,
                            {kChannelMin, kChannelMin, kChannelMin, kChannelMin, kChannelMin}});
        const ScreenPoint origin = m_view.cursorPosition();
        m_state.keys.origin_x = origin.x;
        m_state.keys.origin_y = origin.y;
        m_on = true;
        m_view.showPage(kFlightPageIndex);
        m_timers.setTimerInterval(kTimerKeyControl, kControlTickMs);
        m_timers.setTimerEnabled(kTimerKeyControl, true);
        return;
    }
    // Everything centred, throttle too, and one last frame that says so.
    storeRcChannels(
        t, {kChannelCentre,
            kChannelCentre,
            kChannelCentre,
            kChannelCentre,
            {kChannelCentre, kChannelCentre, kChannelCentre, kChannelCentre, kChannelCentre}});
    // Cleared before the tick below, which passes m_on to controlTick, so the closing frame is
    // computed as switched off.
    m_on = false;
    iThreadTimers1Timer7();
    m_timers.setTimerEnabled(kTimerKeyControl, false);
}

void RemoteControl::iThreadTimers1Timer7() {
    KeyControl& keys = m_state.keys;
    const ControlStep step =
        controlTick(rcChannels(m_state.telemetry), keys.held_key, keys.aux_latch, m_on,
                    {keys.origin_x, keys.origin_y}, m_view.cursorPosition());
    storeRcChannels(m_state.telemetry, step.channels);
    keys.aux_latch = step.auxLatch;
    m_view.showChannels(step.channels);
    // A closed port skips only the sending; the telemetry and the display have already been
    // updated.
    if (!m_port.isOpen())
        return;
    const ControlFrame frame = buildControlFrame(step.channels);
    sendLatestCounted(m_port, frame, m_state.counters, m_alerts);
}

} // namespace torvex
