#pragma once
// The end of a Windows session (a logoff, a shutdown) as a Qt signal. Windows
// asks every program with WM_QUERYENDSESSION, then tells it with
// WM_ENDSESSION that the session ends, and ends the process once that message
// has been answered, without closing its windows; so the program's own end
// (port closed, recording finished, settings saved) runs inside that message.
// Elsewhere it does nothing: SIGTERM and SIGHUP are EndSignals' part.

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace torvex {

class SessionEnd : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Watches the application's window messages while it lives.
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // Once per session end, connected directly: the program must have ended
    // its work when the handler returns.
    void endRequested();

private:
    bool m_ended = false;
};

} // namespace torvex
