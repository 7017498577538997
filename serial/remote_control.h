#pragma once
// Flying the controller from the PC: swc_keycontrol switches it, timer 7
// (20 ms) turns cursor and keys into the nine channel values, shows them and,
// while the port is open, sends them as a control frame.

#include "link/shared_state.h"
#include "serial/control_tick.h"
#include "serial/link_alerts.h"
#include "serial/serial_port.h"
#include "serial/timer_control.h"

namespace torvex {

inline constexpr int kControlTickMs = 20;
inline constexpr int kFlightPageIndex = 3; // " 飞控状态", the page with the RC display

class RemoteControlView {
public:
    virtual ~RemoteControlView() = default;
    [[nodiscard]] virtual ScreenPoint cursorPosition() const = 0;
    virtual void showPage(int index) = 0; // AdvOfficePager1
    // iio_throt/iled_throt … iio_aux5/iled_aux5
    virtual void showChannels(const RcChannels& channels) = 0;
};

class RemoteControl {
public:
    RemoteControl(SerialPort& port, TimerControl& timers, LinkState& state, RemoteControlView& view,
                  LinkAlerts& alerts)
        : m_port(port), m_timers(timers), m_state(state), m_view(view), m_alerts(alerts) {}

    void swc_keycontrolChange(bool on);
    void iThreadTimers1Timer7();

    [[nodiscard]] bool isOn() const { return m_on; }

private:
    SerialPort& m_port;
    TimerControl& m_timers;
    LinkState& m_state;
    RemoteControlView& m_view;
    LinkAlerts& m_alerts;
    bool m_on = false;
};

} // namespace torvex
