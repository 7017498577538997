#pragma once
// Reconnect: after the device of an open session went away, the port opens
// again by itself once a device of the same name is back, with the settings
// the controls still show, as the operator's own open would. Off by default.
// It waits only for a session the device ended: the operator's own close,
// open or change of the port name ends the wait.

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

namespace torvex {

class SerialSession;
class StatusPanels;

class Reconnect : public QObject {
    Q_OBJECT
public:
    static constexpr int kLookIntervalMs = 500;

    Reconnect(SerialSession& session, StatusPanels& panels,
              std::function<std::string()> portNameText, QObject* parent = nullptr);

    void setEnabled(bool on);
    [[nodiscard]] bool enabled() const { return m_enabled; }
    [[nodiscard]] bool waiting() const { return !m_name.empty(); }

    // The session has just closed because its device went away; `why` is
    // the port's text. No box: the port panel says it, and keeps saying it
    // until the device is back, however often it goes.
    void deviceLost(const QString& why);
    // The operator toggled the open switch.
    void operatorToggled() { stopWaiting(); }

    // One look for the device, and an open when it is back; the timer runs it.
    void look();

signals:
    void enabledChanged(bool on);

private:
    void stopWaiting();
    void reconnected();
    void showWaiting(const QString& detail);

    SerialSession& m_session;
    StatusPanels& m_panels;
    std::function<std::string()> m_portNameText;
    QTimer m_timer;
    bool m_enabled = false;
    std::string m_name; // the port waited for; empty while not waiting
    bool m_tried = false; // an open of ours is still coming up
};

} // namespace torvex
