/*
 * An application-wide event filter for tests that need to know how often socket activity woke the
 * loop. The application object must exist before the counter and outlive it.
 */
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace torvex::testing {

// Counts the socket-notifier wake-ups the event loop delivers.
class NotifierWakeCounter : public QObject {
public:
    NotifierWakeCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~NotifierWakeCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::SockAct)
            ++wakeUps;
        // False passes the event on, so counting does not keep the notifier from working.
        return false;
    }
    int wakeUps = 0;
};

} // namespace torvex::testing
