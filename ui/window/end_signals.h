#pragma once
// SIGTERM and SIGHUP (a logout, a shutdown, a closed terminal) as a Qt
// signal on the GUI thread. The handler only writes the signal's number to
// one end of a socket pair; a socket notifier reads it in the event loop, so
// the program ends through its normal close, with its save, and nothing runs
// inside the handler that is not safe there.

#include <QObject>

class QSocketNotifier;

namespace torvex {

class EndSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object at a time. Without POSIX signals it
    // does nothing.
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

signals:
    void endRequested(int signalNumber);

private:
    void readPending();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace torvex
