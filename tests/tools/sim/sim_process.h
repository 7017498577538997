#pragma once
// torvex-sim run as a child process for a test, with bounded waits only.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace torvex::testing {

class SimProcess {
public:
    explicit SimProcess(const QStringList& arguments, const QString& workingFolder = {});
    ~SimProcess();

    // The pseudo-terminal's path from the first line, empty when it never came.
    [[nodiscard]] const QString& path() const { return m_path; }

    // Holds the simulator (SIGUSR1): the frame group on the line goes out,
    // then nothing more. Returns its counts at that moment, empty when it
    // did not report the hold in time. Harmless on a held simulator (one
    // started with --start-held too): it reports the same counts again.
    // `meanwhile` runs while it waits: a link that makes the simulator wait
    // for its reader (TCP) reaches the end of a frame only while the reader
    // goes on reading.
    QJsonObject hold(const std::function<void()>& meanwhile = {});
    // Lets it go on (SIGUSR2).
    void resume();

    // The summaries that have arrived are taken; then waits for the next one
    // (--stats prints one a second) and returns it, empty when none came.
    QJsonObject nextStats();

    // SIGTERM, or SIGINT, then the summary of the last JSON line (empty on failure).
    // A paused simulator is let go on so that it can end.
    QJsonObject terminate();
    QJsonObject interrupt();
    // Waits for an end the simulator chose itself (--duration).
    QJsonObject waitForExit(int ms);
    void kill();

    [[nodiscard]] int exitCode() const { return m_process.exitCode(); }
    [[nodiscard]] qint64 processId() const { return m_process.processId(); }
    [[nodiscard]] QStringList statsLines() const { return m_lines; }

private:
    QJsonObject finish(int ms);
    void signal(int number);
    // Takes the whole lines that have arrived; the last summary, if any.
    QJsonObject readLines();

    QProcess m_process;
    QString m_path;
    QStringList m_lines;
    int m_holdRequests = 0; // as the simulator counts them
    QJsonObject m_lastHold; // the newest summary that answered a hold
};

} // namespace torvex::testing
