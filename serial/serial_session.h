#pragma once
// The one serial session: open and close on the operator's toggle, the
// warning blink of the open switch, the port scan, and the close that follows
// a device that went away.

#include <string>
#include <vector>

#include "link/shared_state.h"
#include "serial/link_alerts.h"
#include "serial/port_scanner.h"
#include "serial/serial_port.h"
#include "serial/session_view.h"
#include "serial/timer_control.h"

namespace torvex {

class SerialSession {
public:
    // At most this many reads make up the drain of an open, so a device that
    // never stops sending cannot hold the window.
    static constexpr int kMaxDrainReads = 64;

    SerialSession(SerialPort& port, PortProber& prober, TimerControl& timers, LinkState& state,
                  SessionView& view, LinkAlerts& alerts,
                  std::vector<std::string> portList = portListNames());

    // The operator toggled swc_commopen: opens a closed port, closes an open one.
    void swc_commopenChange();
    void open();
    void close();

    // One step of the refused-close blink, at the end of every 40 ms tick.
    void blinkStep();

    // Run after the tick has taken the received bytes: when the device has
    // gone, closes the session once and, when `announce`, shows the port's
    // text once (with reconnect on, the status bar says it instead). Returns
    // whether it closed.
    // A link that was still coming up and could not is closed as a failed
    // open (the panel says why, no message; returns false); while it is open
    // the panel follows the link's summary.
    bool handleDeviceLoss(bool announce = true);
    // The open link is still coming up (connecting, waiting for its peer).
    [[nodiscard]] bool openPending() const { return m_port.isOpen() && m_port.openPending(); }
    // The port's text for the last device that went away.
    [[nodiscard]] const std::string& lostDeviceText() const { return m_lostDeviceText; }

    // Probes the port list in order with separate handles and selects the
    // first entry that opens. When none does, the port panel says why: the
    // first present adapter that refused, else that no adapter was found.
    // With a scanner the probes run beside the window and the outcome is
    // shown when they are done; a click meanwhile starts nothing.
    void CommScanPorts();
    void setScanner(PortScanner* scanner) { m_scanner = scanner; }
    [[nodiscard]] bool scanning() const { return m_scanner && m_scanner->running(); }

    [[nodiscard]] bool isOpen() const { return m_port.isOpen(); }
    [[nodiscard]] const std::vector<std::string>& portList() const { return m_portList; }
    // The list the scan probes, in the order the port list shows it.
    void setPortList(std::vector<std::string> list) { m_portList = std::move(list); }
    // The system's text for the last failed open; status panel 5 shows its kind.
    [[nodiscard]] const std::string& lastOpenError() const { return m_lastOpenError; }

private:
    struct ScanRefusal {
        std::string name;
        OpenFailure failure;
        std::string systemText;
    };

    void drainInput();
    void followLinkSummary();
    void showScan(const std::vector<ProbeOutcome>& outcomes, const std::vector<std::string>& names);

    SerialPort& m_port;
    PortProber& m_prober;
    PortScanner* m_scanner = nullptr;
    TimerControl& m_timers;
    LinkState& m_state;
    SessionView& m_view;
    LinkAlerts& m_alerts;
    std::vector<std::string> m_portList;
    PortSettings m_settings; // what the last open applied; fixed lists without a selection keep it
    std::string m_lastOpenError;
    std::string m_lostDeviceText;
    std::string m_linkSummary; // the link's summary the panel shows
};

} // namespace torvex
