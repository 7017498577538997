#include "serial/serial_session.h"

#include <cctype>
#include <optional>
#include <vector>

#include "serial/counted_write.h"
#include "serial/int_text.h"
#include "serial/link_name.h"

namespace torvex {

namespace {

// ttyS0 … on Linux: the UARTs of the board, listed whether or not one is wired.
bool builtInUart(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    return base.size() > 4 && base.starts_with("ttyS") &&
           std::isdigit(static_cast<unsigned char>(base[4]));
}

std::string noAdapterDetail(int tried) {
    return "已试过 " + std::to_string(tried) +
           " 个端口，没有找到插入的串口适配器（USB 转串口：ttyUSB、ttyACM）。"
           "插上适配器后再点“端口号”。";
}

} // namespace

SerialSession::SerialSession(SerialPort& port, PortProber& prober, TimerControl& timers,
                             LinkState& state, SessionView& view, LinkAlerts& alerts,
                             std::vector<std::string> portList)
    : m_port(port), m_prober(prober), m_timers(timers), m_state(state), m_view(view),
      m_alerts(alerts), m_portList(std::move(portList)) {}

void SerialSession::swc_commopenChange() {
    if (m_port.isOpen())
        close();
    else
        open();
}

void SerialSession::open() {
    const PortSettingsTexts texts = m_view.settingsTexts();
    // A network link has no line: its greyed rate text is not read.
    const bool lineSettings = lineSettingsApply(texts.portName);
    const auto rate = lineSettings ? parseInt32(texts.baudRate) : m_settings.baudRate;
    if (!rate) {
        m_alerts.inputRejected(notAnIntegerMessage(texts.baudRate));
        m_view.showOpenSwitchState(m_port.isOpen());
        return;
    }
    PortSettings settings = m_settings;
    settings.baudRate = *rate;
    settings.name = texts.portName;
    if (lineSettings)
        applyFixedListTexts(texts, settings);

    if (m_port.open(settings)) {
        m_settings = settings;
        m_lastOpenError.clear();
        m_alerts.sessionOpened();
        m_view.setOpenSwitchCaption(kCaptionClose);
        drainInput();
        m_linkSummary = m_port.linkSummary();
        m_view.setPortStatusText(m_linkSummary.empty() ? portSummary(texts, *rate)
                                                       : m_linkSummary);
        m_view.setSettingsEnabled(false);
        m_timers.setTimerEnabled(kTimerTick, true);
    } else {
        // No message box: the panel says why until the next open or close.
        m_lastOpenError = m_port.errorText();
        m_view.showPortFailure(openFailureText(m_port.openFailure()), m_lastOpenError);
    }
    m_view.showOpenSwitchState(m_port.isOpen());
}

void SerialSession::drainInput() {
    // Bytes that arrived before the session began are never shown or counted.
    std::vector<std::uint8_t> discard;
    for (int reads = 0; reads < kMaxDrainReads; ++reads) {
        const std::int64_t waiting = m_port.bytesWaiting();
        if (waiting <= 0)
            break;
        discard.resize(static_cast<std::size_t>(waiting));
        if (m_port.read(discard.data(), discard.size()) == 0)
            break;
    }
}

void SerialSession::close() {
    countSent(m_port, m_state.counters); // what the driver took before the close
    m_port.close();
    m_view.setPortStatusText(kStatusClosed);
    m_timers.setTimerEnabled(kTimerTick, false);
    m_state.CloseBlinkCount = 0;
    m_view.setOpenSwitchColor(kOpenSwitchColor);
    m_view.setOpenSwitchCaption(kCaptionOpen);
    m_view.setSettingsEnabled(true);
    m_view.showOpenSwitchState(m_port.isOpen());
}

void SerialSession::blinkStep() {
    int& count = m_state.CloseBlinkCount;
    if (count <= 0)
        return;
    --count;
    m_view.setOpenSwitchColor((count / 10) % 2 == 1 ? kBlinkColor : kOpenSwitchColor);
}

bool SerialSession::handleDeviceLoss(bool announce) {
    if (!m_port.isOpen())
        return false;
    if (!m_port.deviceLost()) {
        followLinkSummary();
        return false;
    }
    if (m_port.openPending()) {
        // A link that never came up failed to open, as an open that fails
        // at once does: no message, the panel says why.
        m_lastOpenError = m_port.errorText();
        const OpenFailure failure = m_port.openFailure();
        close();
        m_view.showPortFailure(openFailureText(failure), m_lastOpenError);
        return false;
    }
    m_lostDeviceText = m_port.errorText();
    close();
    // Shown after the close, so that ticks running inside the message box see
    // a closed session.
    if (announce)
        m_alerts.deviceLost(m_lostDeviceText);
    else
        m_alerts.sessionOpened(); // the run of failures ends with the session
    return true;
}

void SerialSession::followLinkSummary() {
    // A network link says in the panel when it comes up, who its peer is now,
    // and whom it turned away.
    const std::string summary = m_port.linkSummary();
    if (summary.empty() || summary == m_linkSummary)
        return;
    m_linkSummary = summary;
    m_view.setPortStatusText(summary);
}

void SerialSession::CommScanPorts() {
    if (m_scanner) {
        if (m_scanner->running())
            return;
        m_scanner->start(m_portList, [this, names = m_portList](std::vector<ProbeOutcome> outcomes) {
            showScan(outcomes, names);
        });
        return;
    }
    std::vector<ProbeOutcome> outcomes;
    for (const std::string& name : m_portList) {
        const bool opened = m_prober.canOpen(name);
        outcomes.push_back({opened, m_prober.failure(), m_prober.errorText()});
        if (opened)
            break;
    }
    showScan(outcomes, m_portList);
}

void SerialSession::showScan(const std::vector<ProbeOutcome>& outcomes,
                             const std::vector<std::string>& names) {
    const int count = static_cast<int>(names.size());
    // The first adapter that is there and refused is what the operator needs
    // to hear about; the built-in UARTs every PC lists refuse a user outside
    // dialout just as well, and nothing missing is worth a word.
    std::optional<ScanRefusal> refusal;
    for (std::size_t i = 0; i < outcomes.size() && i < names.size(); ++i) {
        const ProbeOutcome& outcome = outcomes[i];
        const std::string& name = names[i];
        m_view.selectPortEntry(static_cast<int>(i));
        if (outcome.opened)
            return;
        if (!refusal && outcome.failure != OpenFailure::Missing && !builtInUart(name))
            refusal = ScanRefusal{name, outcome.failure, outcome.systemText};
    }
    m_view.setPortNameText(kNoPortFound);
    // An open session keeps its summary in the panel.
    if (count == 0 || m_port.isOpen())
        return;
    if (refusal)
        m_view.showPortFailure(openFailureText(refusal->failure),
                               refusal->name + ": " + refusal->systemText);
    else
        m_view.showPortFailure(kNoAdapterFound, noAdapterDetail(count));
}

} // namespace torvex
