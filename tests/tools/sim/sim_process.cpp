#include "tests/tools/sim/sim_process.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

#include <csignal>

namespace torvex::testing {

SimProcess::SimProcess(const QStringList& arguments, const QString& workingFolder) {
    if (!workingFolder.isEmpty())
        m_process.setWorkingDirectory(workingFolder);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(TORVEX_SIM_PATH), arguments);
    if (!m_process.waitForStarted(10000))
        return;
    const QDeadlineTimer deadline(10000);
    while (!m_process.canReadLine() && !deadline.hasExpired() &&
           m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(100);
    if (m_process.canReadLine())
        m_path = QString::fromUtf8(m_process.readLine()).trimmed();
}

SimProcess::~SimProcess() {
    kill();
}

void SimProcess::kill() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

void SimProcess::signal(int number) {
    if (m_process.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_process.processId()), number);
}

void SimProcess::pause() {
    signal(SIGSTOP);
    m_paused = true;
}

void SimProcess::resume() {
    signal(SIGCONT);
    m_paused = false;
}

QJsonObject SimProcess::terminate() {
    // A stopped process takes the SIGTERM when it goes on: it ends in its
    // poll and writes nothing more before its summary.
    signal(SIGTERM);
    if (m_paused)
        resume();
    return finish(10000);
}

QJsonObject SimProcess::interrupt() {
    signal(SIGINT);
    if (m_paused)
        resume();
    return finish(10000);
}

QJsonObject SimProcess::waitForExit(int ms) {
    return finish(ms);
}

QJsonObject SimProcess::finish(int ms) {
    m_process.waitForFinished(ms);
    const QList<QByteArray> lines = m_process.readAllStandardOutput().split('\n');
    QJsonObject last;
    for (const QByteArray& line : lines) {
        const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed());
        if (doc.isObject()) {
            m_lines << QString::fromUtf8(line.trimmed());
            last = doc.object();
        }
    }
    return last;
}

} // namespace torvex::testing
