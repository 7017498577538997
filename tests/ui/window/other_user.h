#pragma once
// Root opens every file whatever its mode, so a check that needs a user
// without access runs the same test again in a child process as `nobody`
// (through setpriv). As any other user the test runs in place.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <unistd.h>

#include <gtest/gtest.h>

namespace torvex::testing {

inline constexpr char kOtherUserVariable[] = "TORVEX_TEST_AS_OTHER_USER";

// Whether this process is the child that runs as the other user.
[[nodiscard]] inline bool runningAsOtherUser() {
    return qEnvironmentVariableIsSet(kOtherUserVariable);
}

// Whether the test must hand its body to a child: only root reaches files
// that their mode closes to it.
[[nodiscard]] inline bool needsOtherUser() {
    return ::geteuid() == 0 && !runningAsOtherUser();
}

struct ChildResult {
    int exitCode = -1;
    QString output;
};

// Runs the current test in a child process as `nobody`, with `extra` added
// to its environment. The child passes exactly when the test passes there.
inline ChildResult runCurrentTestAsNobody(const QProcessEnvironment& extra) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
    env.insert(kOtherUserVariable, "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory("/");
    child.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                            QCoreApplication::applicationFilePath(), filter});
    ChildResult result;
    // A generous bound so a stuck child ends the test instead of hanging it.
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        result.output = "the child did not finish: " + QString::fromLocal8Bit(child.readAll());
        return result;
    }
    result.output = QString::fromLocal8Bit(child.readAll());
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return result;
}

} // namespace torvex::testing
