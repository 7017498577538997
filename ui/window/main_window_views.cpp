// The window as the serial session, the send slots and remote control see
// it: their texts, switches and captions are the window's controls.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "ui/flight/flight_page.h"
#include "ui/flight/key_control_panel.h"
#include "ui/widgets/switch_led.h"
#include "ui/widgets/tcolor.h"
#include "ui/window/basic_page.h"
#include "ui/window/control_bar.h"
#include "ui/window/link_texts.h"
#include "ui/window/main_window.h"
#include "ui/window/screen_cursor.h"
#include "ui/window/send_slot_group.h"
#include "ui/window/serial_settings_group.h"
#include "ui/window/side_tabs.h"
#include "ui/window/status_bar.h"
#include "ui/window/write_failure_box.h"

namespace torvex {

// SessionView

PortSettingsTexts TForm1::settingsTexts() const {
    // Read from the controls at each call, so the session gets what is shown at that moment.
    return m_basic->serialSettings()->texts();
}

void TForm1::setOpenSwitchCaption(const std::string& caption) {
    m_controlBar->swc_commopen->setCaption(linkText(caption));
}

void TForm1::setOpenSwitchColor(std::uint32_t color) {
    m_controlBar->swc_commopen->setFaceColor(fromTColor(color));
}

void TForm1::showOpenSwitchState(bool on) {
    // The session reports a state it is already in, so the switch is set silently and not through
    // setActive(), whose change handler stands for an operator's click.
    m_controlBar->swc_commopen->setActiveSilently(on);
    // After the switch, so the notices are updated with its new state in place.
    updateNotices();
}

void TForm1::setPortStatusText(const std::string& text) {
    // Reconnect writes to the same panel, and after a successful retry it reads this text back to
    // put its prefix in front.
    m_status->setPanelText(StatusPanels::kPort, linkText(text));
}

void TForm1::showPortFailure(const std::string& reason, const std::string& systemText) {
    // The reason is the panel's text; the system's own words go along as its detail.
    m_status->setPanelText(StatusPanels::kPort, linkText(reason), linkText(systemText));
}

void TForm1::setSettingsEnabled(bool enabled) {
    m_basic->serialSettings()->setSettingsEnabled(enabled);
}

void TForm1::selectPortEntry(int index) {
    // The index counts through the whole list, fixed entries first and then devices, so it may lie
    // beyond fixedCount().
    m_basic->serialSettings()->cbb_comname->setCurrentIndex(index);
}

void TForm1::setPortNameText(const std::string& text) {
    // Changes only the shown text and selects no entry, which is why saving looks the port up by
    // its text.
    m_basic->serialSettings()->cbb_comname->setEditText(linkText(text));
}

void TForm1::showError(const std::string& utf8Text) {
    m_reportError(linkText(utf8Text));
}

// One box for the line's write failures however often a far end that reads
// now and then ends a run; while the window closes, the ordinary path.
void TForm1::showWriteFailure(const std::string& utf8Text) {
    // The shared box serves only the default reporter in a window that is staying open; in the
    // other cases each failure goes to m_reportError by itself.
    if (!m_defaultReporter || m_endedByDesktop || m_closing) {
        m_reportError(QString::fromStdString(utf8Text));
        return;
    }
    m_writeFailureBox->report(QString::fromStdString(utf8Text));
}

// SendSlotsView

std::string TForm1::slotText(int slot) const {
    // Slots count from 1. Line breaks come out as bare line feeds, unlike the CR LF that
    // gatherSettings() stores.
    return m_basic->slotGroup(slot)->memo()->toPlainText().toStdString();
}

bool TForm1::slotHex(int slot) const {
    return m_basic->slotGroup(slot)->hexButton()->isChecked();
}

bool TForm1::slotAutoSend(int slot) const {
    return m_basic->slotGroup(slot)->autoSendBox()->isChecked();
}

// Passed on as typed: an empty or non-numeric interval is for the caller to handle.
std::string TForm1::slotIntervalText(int slot) const {
    return m_basic->slotGroup(slot)->intervalEdit()->text().toStdString();
}

// The common switch, apart from each slot's own box in slotAutoSend(). It is not among the
// gathered settings, so it is not restored at the next start.
bool TForm1::autoSendOn() const {
    return m_controlBar->swc_autosend->isActive();
}

// RemoteControlView

ScreenPoint TForm1::cursorPosition() const {
    return deviceCursorPosition();
}

void TForm1::showPage(int index) {
    m_pages->setActivePageIndex(index);
}

void TForm1::showChannels(const RcChannels& channels) {
    // Draws from the stored telemetry, not from `channels`, so the two displays agree only if the
    // caller has updated m_state.telemetry first.
    m_flight->showRc(m_state.telemetry);
    // The values go by position: throttle, yaw, roll, pitch, then the five aux channels.
    m_keyPanel->showSent({channels.throt, channels.yaw, channels.roll, channels.pitch,
                          channels.aux[0], channels.aux[1], channels.aux[2], channels.aux[3],
                          channels.aux[4]});
    m_keyPanel->showOrigin(m_state.keys.origin_x, m_state.keys.origin_y);
}

} // namespace torvex
