/*
 * Runs the simulator as a child process and reads its standard output in two parts: the
 * constructor takes the first line as the path, and terminate() parses the rest for JSON
 * summaries. Signals go out only while QProcess reports the child running.
 */
#include "tests/e2e/sim_runner.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

#include <csignal>

namespace torvex::testing {

SimRunner::SimRunner(const QStringList& arguments) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(TORVEX_SIM_PATH), arguments);
    if (!m_process.waitForStarted(10000))
        return;
    const QDeadlineTimer deadline(10000);
    // Waiting in slices of 100 ms lets the loop end soon after a full line arrives or the child
    // exits.
    while (!m_process.canReadLine() && !deadline.hasExpired() &&
           m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(100);
    if (m_process.canReadLine())
        m_path = QString::fromUtf8(m_process.readLine()).trimmed();
}

SimRunner::~SimRunner() {
    kill();
}

void SimRunner::signal(int number) {
    if (m_process.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_process.processId()), number);
}

void SimRunner::pause() {
    signal(SIGSTOP);
    m_paused = true;
}

void SimRunner::resume() {
    signal(SIGCONT);
    m_paused = false;
}

void SimRunner::kill() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

QJsonObject SimRunner::terminate() {
    // A stopped process takes the SIGTERM when it goes on: it ends in its
    // poll and writes nothing more before its summary.
    signal(SIGTERM);
    // SIGTERM stays pending in a stopped process, so without SIGCONT the wait below would run its
    // full ten seconds.
    if (m_paused)
        resume();
    m_process.waitForFinished(10000);
    QJsonObject last;
    for (const QByteArray& line : m_process.readAllStandardOutput().split('\n')) {
        // The empty piece after a final line break parses to a null document and is skipped.
        const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed());
        if (doc.isObject()) {
            m_lines << QString::fromUtf8(line.trimmed());
            last = doc.object();
        }
    }
    return last;
}

} // namespace torvex::testing
