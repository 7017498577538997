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

    // SIGTERM, or SIGINT, then the summary of the last JSON line (empty on failure).
    QJsonObject terminate();
    QJsonObject interrupt();
    // Waits for an end the simulator chose itself (--duration).
    QJsonObject waitForExit(int ms);
    void kill();

    [[nodiscard]] int exitCode() const { return m_process.exitCode(); }
    [[nodiscard]] QStringList statsLines() const { return m_lines; }

private:
    QJsonObject finish(int ms);

    QProcess m_process;
    QString m_path;
    QStringList m_lines;
};

} // namespace torvex::testing
