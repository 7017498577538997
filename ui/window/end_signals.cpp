/*
 * Carries a signal from its handler to the event loop through a global socket pair. The
 * constructor makes the pair, the notifier and then the handlers; the destructor undoes this in
 * the reverse order.
 */
#include "ui/window/end_signals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace torvex {

#ifdef Q_OS_UNIX

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP};

// [0] written by the handler, [1] read by the notifier.
int g_pair[2] = {-1, -1};

void onEndSignal(int number) {
    // The handler can interrupt code that has yet to read errno, and write() may change it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // Non-blocking: a full pipe means the program already knows it must end.
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
    errno = saved;
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    // On failure m_notifier stays null, which tells the destructor that no handler was installed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pair) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readPending);
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kEndSignals)
        ::sigaction(number, &action, nullptr);
}

EndSignals::~EndSignals() {
    if (!m_notifier)
        return;
    // The handlers go before the descriptors, so none can write to a closed one.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : kEndSignals)
        ::sigaction(number, &action, nullptr);
    delete m_notifier;
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
}

void EndSignals::readPending() {
    unsigned char bytes[16];
    // Takes up to 16 signals at once; the notifier fires again for the rest, and a failed read
    // returns -1 and emits nothing.
    const ssize_t count = ::read(g_pair[1], bytes, sizeof bytes);
    for (ssize_t i = 0; i < count; ++i)
        emit endRequested(bytes[i]);
}

#else

EndSignals::EndSignals(QObject* parent) : QObject(parent) {}
EndSignals::~EndSignals() = default;
void EndSignals::readPending() {}

#endif

} // namespace torvex
