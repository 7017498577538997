#include "ui/window/reconnect.h"

#include <QFileInfo>

#include "serial/link_name.h"
#include "serial/open_failure.h"
#include "serial/qt_serial_port.h"
#include "serial/serial_session.h"
#include "serial/session_view.h"
#include "ui/window/link_texts.h"
#include "ui/window/status_bar.h"

namespace torvex {

namespace {

constexpr char kWaitingText[] = QT_TRANSLATE_NOOP("torvex::Reconnect", "等待重新连接");
constexpr char kReconnectedPrefix[] = QT_TRANSLATE_NOOP("torvex::Reconnect", "已重新连接 ");

// Whether a device of this name is there to try, without opening it: an
// open of a real adapter can reset the board behind it.
bool deviceVisible(const std::string& name) {
    if (!lineSettingsApply(name))
        return true; // a network link: only trying tells
#ifdef Q_OS_WIN
    Q_UNUSED(name);
    return true;
#else
    const QString location = QtSerialPort::systemLocation(name);
    return QFileInfo::exists(location.startsWith(u'/') ? location : "/dev/" + location);
#endif
}

} // namespace

Reconnect::Reconnect(SerialSession& session, StatusPanels& panels,
                     std::function<std::string()> portNameText, QObject* parent)
    : QObject(parent), m_session(session), m_panels(panels),
      m_portNameText(std::move(portNameText)) {
    m_timer.setInterval(kLookIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Reconnect::look);
}

void Reconnect::setEnabled(bool on) {
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (!on && waiting()) {
        stopWaiting();
        m_panels.setPanelText(StatusPanels::kPort, linkText(kStatusClosed));
    }
    emit enabledChanged(on);
}

void Reconnect::deviceLost(const QString& why) {
    if (!m_enabled || m_session.isOpen())
        return;
    m_name = m_portNameText();
    showWaiting(QString::fromStdString(m_name) + ": " + why);
    m_timer.start();
}

void Reconnect::look() {
    if (!waiting())
        return;
    // The operator picked another port meanwhile: that is theirs to open.
    if (m_portNameText() != m_name || (m_session.isOpen() && !m_tried)) {
        stopWaiting();
        return;
    }
    if (m_tried) {
        // A link that comes up in the background (a connection being made).
        if (m_session.openPending())
            return;
        m_tried = false;
        if (m_session.isOpen()) {
            reconnected();
            return;
        }
        showWaiting(QString::fromStdString(m_session.lastOpenError()));
    }
    if (!deviceVisible(m_name))
        return;
    m_session.open();
    if (!m_session.isOpen()) {
        // Back but not usable yet (its permissions may still be being set up).
        showWaiting(linkText(m_session.lastOpenError()));
        return;
    }
    if (m_session.openPending()) {
        m_tried = true;
        return;
    }
    reconnected();
}

void Reconnect::reconnected() {
    stopWaiting();
    const QString summary = m_panels.panelText(StatusPanels::kPort);
    m_panels.setPanelText(StatusPanels::kPort, tr(kReconnectedPrefix) + summary);
}

void Reconnect::stopWaiting() {
    m_timer.stop();
    m_tried = false;
    m_name.clear();
}

void Reconnect::showWaiting(const QString& detail) {
    m_panels.setPanelText(StatusPanels::kPort, tr(kWaitingText), detail);
}

} // namespace torvex
