// Status panel 5 after a port that would not open, and the tooltips of
// panels whose text does not fit: the real window on real pseudo-terminals.

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLockFile>
#include <QToolTip>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include <optional>

#include "other_user.h"
#include "serial/port_lock_file.h"
#include "serial/qt_serial_port.h"
#include "tests/serial/pty_pair.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "ui/window/status_bar.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

constexpr char kDeviceVariable[] = "TORVEX_TEST_DEVICE";

class PortStatusTest : public WindowTest {
protected:
    void tryOpen(const std::string& port, const QString& stopBits = "1") {
        find<QComboBox>("cbb_comname")->setEditText(QString::fromStdString(port));
        find<QComboBox>("cbb_baudrate")->setEditText("500000");
        auto* stop = find<QComboBox>("tcomcbb_stopbits");
        stop->setCurrentIndex(stop->findText(stopBits));
        window->controlBar()->swc_commopen->click();
    }
    [[nodiscard]] QString panel(int index) const {
        return window->statusPanels()->panelText(index);
    }
    // What the tooltip shows when the mouse rests on the panel.
    [[nodiscard]] QString tip(int index) const {
        QLabel* label = window->statusPanels()->panelLabel(index);
        QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(label, &rest);
        const QString shown = label->toolTip();
        if (!shown.isEmpty()) {
            EXPECT_EQ(QToolTip::text(), shown);
        }
        EXPECT_EQ(shown, window->statusPanels()->panelToolTip(index));
        return shown;
    }
    [[nodiscard]] QString lastError() const {
        return QString::fromStdString(window->session().lastOpenError());
    }
    // The lock another program takes while it tries `device`, in the folder
    // the serial library uses: the first one this user may write.
    [[nodiscard]] static std::unique_ptr<QLockFile> lockAsAnotherProgram(const std::string& device) {
        for (const std::filesystem::path& folder : lockFileFolders()) {
            if (::access(folder.c_str(), W_OK) != 0)
                continue;
            auto lock = std::make_unique<QLockFile>(
                QString::fromStdString((folder / lockFileName(device)).string()));
            EXPECT_TRUE(lock->tryLock(0)) << folder;
            return lock;
        }
        ADD_FAILURE() << "no lock folder this user may write";
        return nullptr;
    }
};

TEST_F(PortStatusTest, AFailedOpenSaysWhyUntilTheNextOpenOrClose) {
    PtyPair held;
    QtSerialPort holder; // another program has this one
    PortSettings holding;
    holding.name = held.path();
    ASSERT_TRUE(holder.open(holding)) << holder.errorText();
    PtyPair free;
    // A missing name that another program happens to be trying just now.
    const std::string triedElsewhere = (folder / "tried-elsewhere").string();
    const auto lock = lockAsAnotherProgram(triedElsewhere);

    open();
    struct Case {
        std::string port;
        QString stopBits;
        const char* reason;
    };
    const Case cases[] = {
        {(folder / "nothing").string(), "1", "设备不存在"},
        {triedElsewhere, "1", "设备不存在"},
        {held.path(), "1", "设备被占用"},
        {free.path(), "1.5", "设置不被支持"},
        // Too long for its lock file's name, or any name: not a device that is busy.
        {"/dev/" + std::string(10000, 'x'), "1", "端口名无效"},
        {(folder / std::string(300, 'y')).string(), "1", "端口名无效"},
    };
    for (const Case& c : cases) {
        tryOpen(c.port, c.stopBits);
        EXPECT_FALSE(window->session().isOpen()) << c.port;
        EXPECT_FALSE(window->controlBar()->swc_commopen->isActive());
        EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8(c.reason)) << c.port;
        // The system's own words are in the tooltip.
        EXPECT_FALSE(lastError().isEmpty());
        EXPECT_EQ(tip(StatusPanels::kPort), lastError()) << c.port;
        // Ticks of other work do not clear it.
        window->iThreadTimers1Timer8();
        EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8(c.reason));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    // The next open shows the session; a path this long does not fit the
    // panel, so its tooltip holds the whole summary.
    tryOpen(free.path());
    ASSERT_TRUE(window->session().isOpen()) << window->session().lastOpenError();
    const QString summary = QString::fromStdString(free.path()) + ":500000:None:8:1";
    EXPECT_EQ(panel(StatusPanels::kPort), summary);
    EXPECT_EQ(tip(StatusPanels::kPort), summary);
    window->controlBar()->swc_commopen->click();
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("串口未打开!"));
    // With nothing more to say, the tooltip tells what the panel's menu holds.
    EXPECT_TRUE(tip(StatusPanels::kPort).contains("F7")) << tip(StatusPanels::kPort).toStdString();
}

// Runs as a user who may not use the device: as `nobody` in a child process
// when the tests run as root, else on a pseudo-terminal closed to everyone.
TEST_F(PortStatusTest, ADeviceTheUserMayNotUseSaysSo) {
    if (needsOtherUser()) {
        PtyPair rootOnly;
        ASSERT_EQ(::chmod(rootOnly.path().c_str(), 0600), 0);
        QProcessEnvironment env;
        env.insert(kDeviceVariable, QString::fromStdString(rootOnly.path()));
        const ChildResult child = runCurrentTestAsNobody(env);
        EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
        EXPECT_TRUE(child.output.contains("[  PASSED  ] 1 test")) << child.output.toStdString();
        return;
    }
    std::optional<PtyPair> own;
    std::string device = qEnvironmentVariable(kDeviceVariable).toStdString();
    if (!runningAsOtherUser()) {
        own.emplace();
        device = own->path();
        ASSERT_EQ(::chmod(device.c_str(), 0), 0);
    }
    open();
    tryOpen(device);
    EXPECT_FALSE(window->session().isOpen());
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("权限不足"));
    EXPECT_EQ(tip(StatusPanels::kPort), lastError());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A root program killed with the port open leaves its lock file behind, and
// no other user may remove it: the port looks taken by a program that is
// gone. The panel says so and the tooltip says what to do. Needs root to
// leave such a file; the window runs as `nobody`.
TEST_F(PortStatusTest, AStaleLockFileOfAnEndedProgramIsNotCalledInUse) {
    constexpr char kLockVariable[] = "TORVEX_TEST_LOCK_FILE";
    if (needsOtherUser()) {
        PtyPair device;
        ASSERT_EQ(::chmod(device.path().c_str(), 0666), 0);
        const pid_t gone = ::fork();
        if (gone == 0)
            ::_exit(0);
        ASSERT_GT(gone, 0);
        ::waitpid(gone, nullptr, 0);
        // Where the serial library looks first; the file as it writes it.
        const std::filesystem::path lock =
            std::filesystem::path("/var/lock") / lockFileName(device.path());
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        std::ofstream(lock) << gone << "\ntorvex\n" << host << "\n";
        ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
        QProcessEnvironment env;
        env.insert(kDeviceVariable, QString::fromStdString(device.path()));
        env.insert(kLockVariable, QString::fromStdString(lock.string()));
        const ChildResult child = runCurrentTestAsNobody(env);
        std::filesystem::remove(lock);
        EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
        EXPECT_TRUE(child.output.contains("[  PASSED  ] 1 test")) << child.output.toStdString();
        return;
    }
    if (!runningAsOtherUser())
        GTEST_SKIP() << "only root can leave a lock file that this user cannot remove";
    const std::string device = qEnvironmentVariable(kDeviceVariable).toStdString();
    const QString lock = qEnvironmentVariable(kLockVariable);
    open();
    tryOpen(device);
    EXPECT_FALSE(window->session().isOpen());
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("锁文件残留"));
    const QString tooltip = tip(StatusPanels::kPort);
    EXPECT_TRUE(tooltip.contains(lock)) << tooltip.toStdString();
    EXPECT_TRUE(tooltip.contains("sudo rm " + lock)) << tooltip.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    // A lock whose program still runs is another program's: in use.
    PtyPair held;
    QtSerialPort holder;
    PortSettings holding;
    holding.name = held.path();
    ASSERT_TRUE(holder.open(holding)) << holder.errorText();
    tryOpen(held.path());
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("设备被占用"));
}

TEST_F(PortStatusTest, APanelWhoseTextDoesNotFitShowsItWholeInItsTooltip) {
    open();
    LinkState& state = window->state();
    state.telemetry.voltage = 11.66f; // "电压:11.6599998474121" in a 70-pixel panel
    state.telemetry.updated = true;
    state.counters.rx = 12;
    window->iThreadTimers1Timer8();
    const QString voltage = panel(StatusPanels::kVoltage);
    EXPECT_EQ(voltage, QString::fromUtf8("电压:11.6599998474121"));
    EXPECT_EQ(tip(StatusPanels::kVoltage), voltage);
    EXPECT_TRUE(tip(StatusPanels::kRx).isEmpty()); // "RX:12" fits
    EXPECT_TRUE(tip(StatusPanels::kHint).contains("Language")); // where the menu is

    // A text that fits again takes the tooltip away.
    state.telemetry.voltage = 0.0f;
    state.telemetry.updated = true;
    window->iThreadTimers1Timer8();
    EXPECT_EQ(panel(StatusPanels::kVoltage), QString::fromUtf8("电压:0"));
    EXPECT_TRUE(tip(StatusPanels::kVoltage).isEmpty());
}

} // namespace
} // namespace torvex::testing
