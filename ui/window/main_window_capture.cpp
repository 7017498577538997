// The window as recording and replay see it.

#include "serial/link_name.h"
#include "ui/scheduler/thread_timers.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/basic_page.h"
#include "ui/window/control_bar.h"
#include "ui/window/main_window.h"
#include "ui/window/serial_settings_group.h"
#include "ui/window/status_bar.h"

namespace torvex {

// Serves recording and replay straight from the window's session, tick timer, control bar, hint
// panel and send counter, keeping no state of its own.
bool TForm1::portOpen() const {
    return m_session->isOpen();
}

std::string TForm1::portSettingsText() const {
    const PortSettingsTexts t = settingsTexts();
    if (!lineSettingsApply(t.portName))
        return t.portName; // a network link: its name is all there is to say
    // Parity comes before data bits here, and the texts are joined just as settingsTexts() gives
    // them.
    return t.portName + ":" + t.baudRate + ":" + t.parity + ":" + t.dataBits + ":" + t.stopBits +
           ":" + t.flowControl;
}

void TForm1::setPortSwitchEnabled(bool enabled) {
    m_controlBar->swc_commopen->setEnabled(enabled);
}

bool TForm1::tickRunning() const {
    return m_timers->timerEnabled(kTimerTick);
}

void TForm1::setTickRunning(bool running) {
    m_timers->setTimerEnabled(kTimerTick, running);
}

void TForm1::showCaptureStatus(const QString& text, const QString& detail) {
    const int panel = StatusPanels::kHint;
    // Empty text puts the panel's initial text back; the tooltip is replaced by detail either way,
    // so an empty detail clears it.
    m_status->setPanelText(panel, text.isEmpty() ? StatusPanels::initialText(panel) : text);
    m_status->setPanelToolTip(panel, detail);
}

void TForm1::reportCaptureError(const QString& message) {
    m_reportError(message);
}

void TForm1::countSentBytes(std::uint64_t bytes) {
    LinkCounters& counters = m_state.counters;
    // Added as unsigned because signed overflow is undefined: the count wraps, so 2147483647 plus
    // 1 byte becomes -2147483648. Only the low 32 bits of bytes count.
    counters.tx = static_cast<std::int32_t>(static_cast<std::uint32_t>(counters.tx) +
                                            static_cast<std::uint32_t>(bytes));
}

} // namespace torvex
