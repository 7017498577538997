#pragma once
// Trouble on the link, shown once per trouble rather than once per tick: a
// run of failed writes (send slots, control frames) gives one message, the
// next successful write re-arms it; a lost device gives one message, unless a
// failed write has just shown the operator the same text.

#include <string>

#include "serial/error_display.h"

namespace torvex {

class LinkAlerts {
public:
    explicit LinkAlerts(ErrorDisplay& display) : m_display(display) {}

    void writeFailed(const std::string& portText);
    void writeSucceeded() {
        m_shownInRun.clear();
        m_inFailureRun = false;
    }
    void deviceLost(const std::string& portText);
    // A new session starts with a clean slate.
    void sessionOpened() { writeSucceeded(); }

    // Input the operator typed, such as a rate that is not a number: always shown.
    void inputRejected(const std::string& message) { m_display.showError(message); }

private:
    ErrorDisplay& m_display;
    bool m_inFailureRun = false;
    std::string m_shownInRun; // the text already shown during this run of failures
};

} // namespace torvex
