#pragma once
// The six send slots: a click sends a slot's text at once, an armed slot
// sends the text captured at the last change on every tick of its timer.
// Texts go out as hexadecimal bytes or as characters in the 8-bit code page.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/shared_state.h"
#include "serial/link_alerts.h"
#include "serial/send_slots_view.h"
#include "serial/serial_port.h"
#include "serial/timer_control.h"

namespace torvex {

// A slot text as it travels: the 8-bit code page, every line break CR LF.
[[nodiscard]] std::string slotBytes(std::string_view utf8Text);

class SendSlots {
public:
    SendSlots(SerialPort& port, TimerControl& timers, LinkState& state, SendSlotsView& view,
              LinkAlerts& alerts)
        : m_port(port), m_timers(timers), m_state(state), m_view(view), m_alerts(alerts) {}

    // The one write path of the slots; does nothing while the port is closed.
    void CommSend(std::string_view text, bool hex);

    void btn_commtxClick(int slot);     // btn_commtx1Click … btn_commtx6Click
    void iThreadTimers1Timer(int slot); // the ticks of timers 1 … 6
    void TxTextCapture();               // Memo_tx1Change, for any of the six texts
    void swc_autosendChange();          // swc_autosend and the six check boxes

    [[nodiscard]] const std::array<std::string, kSendSlotCount>& SendTexts() const {
        return m_sendTexts;
    }

private:
    SerialPort& m_port;
    TimerControl& m_timers;
    LinkState& m_state;
    SendSlotsView& m_view;
    LinkAlerts& m_alerts;
    std::array<std::string, kSendSlotCount> m_sendTexts;
};

} // namespace torvex
