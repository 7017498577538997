#include "serial/link_alerts.h"

namespace torvex {

void LinkAlerts::writeFailed(const std::string& portText) {
    if (m_inFailureRun)
        return;
    // Marked before showing: a message box runs a nested event loop, and a
    // tick inside it must not show a second one.
    m_inFailureRun = true;
    m_shownInRun = portText;
    m_display.showWriteFailure(portText);
}

void LinkAlerts::deviceLost(const std::string& portText) {
    const bool alreadyShown = m_inFailureRun && m_shownInRun == portText;
    m_inFailureRun = false;
    m_shownInRun.clear();
    if (!alreadyShown)
        m_display.showError(portText);
}

} // namespace torvex
