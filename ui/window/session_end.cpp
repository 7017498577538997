#include "ui/window/session_end.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace torvex {

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
#ifdef Q_OS_WIN
    QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

SessionEnd::~SessionEnd() {
#ifdef Q_OS_WIN
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
#endif
}

bool SessionEnd::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) {
    Q_UNUSED(result);
#ifdef Q_OS_WIN
    if (eventType != "windows_generic_MSG" || m_ended)
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    // Every top-level window gets the message; wParam says whether the
    // session really ends (FALSE: another program refused).
    if (msg->message == WM_ENDSESSION && msg->wParam) {
        m_ended = true;
        emit endRequested();
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false; // Qt's own handling goes on
}

} // namespace torvex
