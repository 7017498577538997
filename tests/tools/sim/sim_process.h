#pragma once
// torvex-sim run as a child process for a test, with bounded waits only.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace torvex::testing {

class SimProcess {
public:
    explicit SimProcess(const QStringList& arguments, const QString& workingFolder = {});
    ~SimProcess();

    // The pseudo-terminal's path from the first line, empty when it never came.
    [[nodiscard]] const QString& path() const { return m_path; }

    // Stops the simulator where it is (nothing more is written) and lets it go on.
    void pause();
    void resume();

    // SIGTERM, or SIGINT, then the summary of the last JSON line (empty on failure).
    // A paused simulator is let go on so that it can end.
    QJsonObject terminate();
    QJsonObject interrupt();
    // Waits for an end the simulator chose itself (--duration).
    QJsonObject waitForExit(int ms);
    void kill();

    [[nodiscard]] int exitCode() const { return m_process.exitCode(); }
    [[nodiscard]] QStringList statsLines() const { return m_lines; }

private:
    QJsonObject finish(int ms);
    void signal(int number);

    QProcess m_process;
    QString m_path;
    QStringList m_lines;
    bool m_paused = false;
};

} // namespace torvex::testing
