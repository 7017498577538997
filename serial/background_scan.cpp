/*
 * Probes port names one after another, each on a new thread, and ends the scan at the first that
 * opens. probeNext() starts a probe; the thread's end or the m_limit timer, whichever comes first,
 * leads through finishProbe() back to probeNext(). The probe thread touches only its Pending and
 * its own copy of the probe.
 */
#include "serial/background_scan.h"

#include <QThread>

#include "serial/qt_serial_port.h"

namespace torvex {

// Shared by the scan and the thread's lambda, so a probe that outlives its limit or the scanner
// still has somewhere to write.
struct BackgroundScan::Pending {
    std::string name;
    ProbeOutcome outcome; // written by the probe thread before it ends
};

namespace {

ProbeOutcome probeWithQt(const std::string& name) {
    QtPortProber prober;
    ProbeOutcome outcome;
    outcome.opened = prober.canOpen(name);
    outcome.failure = prober.failure();
    outcome.systemText = prober.errorText();
    return outcome;
}

} // namespace

BackgroundScan::BackgroundScan(int limitMs, Probe probe)
    : m_limitMs(limitMs), m_probe(probe ? std::move(probe) : Probe(probeWithQt)) {
    m_limit.setSingleShot(true);
    QObject::connect(&m_limit, &QTimer::timeout, &m_context, [this] { onLimit(); });
}

BackgroundScan::~BackgroundScan() {
    // A probe still running ends on its own; its thread then deletes itself.
    m_current.reset();
}

// Rounds up to whole seconds: 1500 ms gives 2499 / 1000 = 2.
std::string BackgroundScan::noAnswerText(int limitMs) {
    return "no answer within " + std::to_string((limitMs + 999) / 1000) + " s";
}

void BackgroundScan::start(std::vector<std::string> names, Done done) {
    if (m_running)
        return;
    m_running = true;
    m_names = std::move(names);
    m_outcomes.clear();
    m_done = std::move(done);
    probeNext();
}

void BackgroundScan::probeNext() {
    // One outcome is stored per name tried, so the size of m_outcomes is also the index of the
    // next name. After a port that opened, the list stays shorter than the names.
    if (m_outcomes.size() == m_names.size() ||
        (!m_outcomes.empty() && m_outcomes.back().opened)) {
        // Cleared before the callback, so that a start() made from inside it is not ignored.
        m_running = false;
        m_current.reset();
        Done done = std::move(m_done);
        if (done)
            done(std::move(m_outcomes));
        return;
    }
    const std::string& name = m_names[m_outcomes.size()];
    if (m_hung.contains(name)) {
        // Its last probe is still held by the driver: a second would be too.
        m_outcomes.push_back({false, OpenFailure::Other, noAnswerText(m_limitMs)});
        probeNext();
        return;
    }
    auto pending = std::make_shared<Pending>();
    pending->name = name;
    m_current = pending;
    QThread* thread = QThread::create(
        [pending, probe = m_probe] { pending->outcome = probe(pending->name); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The receiver m_context brings the call to its own thread, and Qt drops it once the scanner
    // is gone.
    QObject::connect(
        thread, &QThread::finished, &m_context,
        [this, pending] {
            m_hung.erase(pending->name);
            // False for a probe that ended after its limit: its outcome is dropped and only its
            // name is freed for probing.
            if (m_current == pending) {
                m_limit.stop();
                finishProbe(pending->outcome);
            }
        },
        Qt::QueuedConnection);
    m_limit.start(m_limitMs);
    thread->start();
}

void BackgroundScan::finishProbe(ProbeOutcome outcome) {
    m_current.reset();
    m_outcomes.push_back(std::move(outcome));
    probeNext();
}

void BackgroundScan::onLimit() {
    if (!m_current)
        return;
    m_hung.insert(m_current->name);
    finishProbe({false, OpenFailure::Other, noAnswerText(m_limitMs)});
}

} // namespace torvex
