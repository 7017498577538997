/*
 * Runs the simulator as a child process, steers it with Unix signals and reads its answers as
 * lines on standard output. The constructor consumes the first line as the path; later output goes
 * through readLines(), which stores each JSON object and remembers the newest one marked as held.
 * hold() matches that summary against a running count of requests, while the ending calls share
 * finish(). Waiting is done on the QProcess itself, so no event loop has to run.
 */
#include "tests/tools/sim/sim_process.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

#include <csignal>

namespace torvex::testing {

namespace {

// Every wait gives up only after this long: it keeps a broken run from
// hanging, and a heavily loaded machine may take seconds to start a process.
constexpr int kGiveUpMs = 60000;

} // namespace

SimProcess::SimProcess(const QStringList& arguments, const QString& workingFolder) {
    if (!workingFolder.isEmpty())
        m_process.setWorkingDirectory(workingFolder);
    // Standard error goes straight to the test's own, which keeps it out of the lines parsed here.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(TORVEX_SIM_PATH), arguments);
    if (!m_process.waitForStarted(kGiveUpMs))
        return;
    const QDeadlineTimer deadline(kGiveUpMs);
    while (!m_process.canReadLine() && !deadline.hasExpired() &&
           m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(100);
    if (m_process.canReadLine())
        m_path = QString::fromUtf8(m_process.readLine()).trimmed();
    // A held start counts as hold number one, so the first hold() waits for a summary whose
    // "holds" is at least 2.
    if (arguments.contains(QStringLiteral("--start-held")))
        m_holdRequests = 1;
}

SimProcess::~SimProcess() {
    kill();
}

void SimProcess::kill() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(kGiveUpMs);
    }
}

void SimProcess::signal(int number) {
    // processId() is 0 without a running child, and kill(0, ...) would signal the test's whole
    // process group.
    if (m_process.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_process.processId()), number);
}

QJsonObject SimProcess::hold(const std::function<void()>& meanwhile) {
    ++m_holdRequests;
    signal(SIGUSR1);
    const QDeadlineTimer deadline(kGiveUpMs);
    const auto answered = [&] { return m_lastHold["holds"].toInt() >= m_holdRequests; };
    while (!answered() && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (meanwhile) {
            meanwhile();
            // Only polls, because the callback sets the pace of this loop.
            m_process.waitForReadyRead(0);
        } else {
            m_process.waitForReadyRead(100);
        }
        readLines();
    }
    return answered() ? m_lastHold : QJsonObject{};
}

void SimProcess::resume() {
    signal(SIGUSR2);
}

QJsonObject SimProcess::nextStats() {
    // Summaries already printed are drained first, so the line count taken next grows only with a
    // newer one.
    m_process.waitForReadyRead(0);
    readLines();
    const qsizetype before = m_lines.size();
    const QDeadlineTimer deadline(kGiveUpMs);
    QJsonObject last;
    while (m_lines.size() == before && !deadline.hasExpired() &&
           m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(100);
        last = readLines();
    }
    return last;
}

QJsonObject SimProcess::readLines() {
    QJsonObject last;
    // An incomplete line stays in the buffer until its line break arrives.
    while (m_process.canReadLine()) {
        const QByteArray line = m_process.readLine().trimmed();
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (!doc.isObject())
            continue;
        m_lines << QString::fromUtf8(line);
        last = doc.object();
        if (last["held"].toBool())
            m_lastHold = last;
    }
    return last;
}

QJsonObject SimProcess::terminate() {
    signal(SIGTERM);
    return finish(kGiveUpMs);
}

QJsonObject SimProcess::interrupt() {
    signal(SIGINT);
    return finish(kGiveUpMs);
}

QJsonObject SimProcess::waitForExit(int ms) {
    // Sends no signal; after ms it returns even if the child still runs.
    return finish(ms);
}

QJsonObject SimProcess::finish(int ms) {
    m_process.waitForFinished(ms);
    // Whole lines go first, leaving only an unterminated tail for readAll().
    QJsonObject last = readLines();
    // A last line without its line break still counts.
    const QJsonDocument doc = QJsonDocument::fromJson(m_process.readAll().trimmed());
    if (doc.isObject()) {
        m_lines << QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
        last = doc.object();
    }
    return last;
}

} // namespace torvex::testing
