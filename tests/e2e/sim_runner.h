#pragma once
// torvex-sim as a child process of a test: its pseudo-terminal's path, a
// pause and resume of its sending (SIGSTOP, SIGCONT), and its summary. Every
// wait is bounded.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace torvex::testing {

class SimRunner {
public:
    explicit SimRunner(const QStringList& arguments);
    ~SimRunner();
    SimRunner(const SimRunner&) = delete;
    SimRunner& operator=(const SimRunner&) = delete;

    // The pseudo-terminal's path from the first line, empty when it never came.
    [[nodiscard]] const QString& path() const { return m_path; }

    // Stops the simulator where it is, nothing more is written, and lets it go on.
    void pause();
    void resume();
    // Ends it with SIGTERM (resuming it when paused) and returns the last summary.
    QJsonObject terminate();
    // The device goes away without a word: SIGKILL.
    void kill();

    // Every summary line it printed (--stats gives one a second), once it ended.
    [[nodiscard]] const QStringList& statsLines() const { return m_lines; }

private:
    void signal(int number);

    QProcess m_process;
    QString m_path;
    QStringList m_lines;
    bool m_paused = false;
};

} // namespace torvex::testing
