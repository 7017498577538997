// The program as the desktop runs it: the real executable in an installed
// layout, run as root and as a user; the end signals of a logout or a
// shutdown sent to a running window; a second window on the same settings.
// A window that must be ended by a real signal runs in a child process: this
// test binary again, told by its environment to be the child.

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>

#include "capture/capture_reader.h"
#include "config/settings.h"
#include "tests/serial/pty_pair.h"
#include "ui/capture/capture_controls.h"
#include "ui/capture/link_recorder.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/basic_page.h"
#include "ui/window/control_bar.h"
#include "ui/window/program_start.h"
#include "ui/window/send_slot_group.h"
#include "ui/window/serial_settings_group.h"
#include "ui/window/settings_lock.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kChildVariable[] = "TORVEX_TEST_PROGRAM_CHILD";
constexpr char kFolderVariable[] = "TORVEX_TEST_PROGRAM_FOLDER";
constexpr char kReady[] = "window ready";

[[nodiscard]] bool runningAsChild() {
    return qEnvironmentVariableIsSet(kChildVariable);
}

// The current test again in a child process, with `extra` in its environment.
std::unique_ptr<QProcess> startCurrentTestAsChild(const QProcessEnvironment& extra) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
    env.insert(kChildVariable, "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    auto child = std::make_unique<QProcess>();
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
    return child;
}

// Reads the child's output until it says `line`; everything read so far in `output`.
bool waitForLine(QProcess& child, const QByteArray& line, QByteArray& output) {
    while (!output.contains(line)) {
        if (child.state() == QProcess::NotRunning)
            return false;
        // Bounded only so that a stuck child ends the test instead of hanging it.
        if (!child.waitForReadyRead(120000) && child.state() == QProcess::NotRunning)
            return false;
        output += child.readAll();
    }
    return true;
}

struct Ended {
    bool normalExit = false;
    int exitCode = -1;
    QByteArray output;
};

Ended signalAndWait(QProcess& child, int signalNumber, QByteArray output) {
    ::kill(static_cast<pid_t>(child.processId()), signalNumber);
    child.waitForFinished(120000);
    output += child.readAll();
    return {child.exitStatus() == QProcess::NormalExit, child.exitCode(), output};
}

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class ProgramTest : public ::testing::Test {
protected:
    fs::path folder = runningAsChild()
                          ? fs::path(qEnvironmentVariable(kFolderVariable).toStdString())
                          : freshFolder("program");
    fs::path settingsFile = folder / "SETSAVE.INI";

    void TearDown() override {
        if (!runningAsChild())
            fs::remove_all(folder);
    }
    QProcessEnvironment childEnvironment() const {
        QProcessEnvironment env;
        env.insert(kFolderVariable, QString::fromStdString(folder.string()));
        return env;
    }
};

// The installed program in a prefix of its own (marked as installed by its
// package), started by root and by a user, each with a configuration folder
// of their own: the settings go there, never beside the program.
TEST_F(ProgramTest, AnInstalledProgramKeepsItsSettingsInTheUsersFolderAsRootAndAsUser) {
    const fs::path bin = folder / "usr/bin";
    fs::create_directories(bin);
    fs::create_directories(folder / "usr/share/torvex");
    std::ofstream(folder / "usr/share/torvex/installed") << "torvex\n";
    fs::copy_file(TORVEX_PROGRAM, bin / "torvex");
    fs::permissions(folder, fs::perms::all);

    struct Runner {
        const char* name;
        QStringList prefix; // what runs the program as this user
        uid_t uid;
    };
    std::vector<Runner> runners = {{"self", {}, ::geteuid()}};
    if (::geteuid() == 0)
        runners.push_back({"nobody",
                           {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"},
                           65534});
    for (const Runner& runner : runners) {
        const fs::path home = folder / (std::string("home-") + runner.name);
        fs::create_directories(home);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(home.c_str(), runner.uid, runner.uid), 0);
        }
        const fs::path userFolder = home / "config/torvex";

        QProcessEnvironment env;
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("HOME", QString::fromStdString(home.string()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setWorkingDirectory(QString::fromStdString(bin.string()));
        QStringList command = runner.prefix;
        command << QString::fromStdString((bin / "torvex").string());
        program.start(command.takeFirst(), command);
        ASSERT_TRUE(program.waitForStarted()) << runner.name;
        // The lock beside the settings file says the window is on its way.
        const bool started = waitFor(
            [&] {
                return fs::exists(userFolder / "SETSAVE.INI.lock") ||
                       program.state() == QProcess::NotRunning;
            },
            60000);
        const Ended ended = signalAndWait(program, SIGTERM, {});
        EXPECT_TRUE(started) << runner.name << ": " << ended.output.toStdString();
        EXPECT_TRUE(ended.normalExit) << runner.name;
        EXPECT_EQ(ended.exitCode, 0) << runner.name << ": " << ended.output.toStdString();
        EXPECT_TRUE(fs::is_regular_file(userFolder / "SETSAVE.INI")) << runner.name;
        EXPECT_FALSE(fs::exists(bin / "SETSAVE.INI")) << runner.name;
        EXPECT_FALSE(fs::exists(userFolder / "SETSAVE.INI.lock")) << runner.name;
    }
}

// A logout or a shutdown sends SIGTERM (a closed terminal SIGHUP) to a
// window with the port open, a recording running and settings changed since
// the start: it ends as at the operator's close, with everything saved.
TEST_F(ProgramTest, TheDesktopsEndSignalsSaveTheSettingsAndFinishTheRecording) {
    if (runningAsChild()) {
        PtyPair device;
        const int code = runMainWindow(settingsFile, [&](TForm1& window) {
            // The program's own icon, for the window and the taskbar.
            EXPECT_FALSE(window.windowIcon().availableSizes().isEmpty());
            // Root is told once that it is not needed.
            int rootNotices = 0;
            for (QMessageBox* box : window.findChildren<QMessageBox*>())
                rootNotices += box->isVisible() && box->text().contains("dialout");
            EXPECT_EQ(rootNotices, ::geteuid() == 0 ? 1 : 0);
            SerialSettingsGroup* serial = window.basicPage()->serialSettings();
            serial->cbb_comname->setEditText(QString::fromStdString(device.path()));
            serial->cbb_baudrate->setEditText("500000");
            window.controlBar()->swc_commopen->click();
            ASSERT_TRUE(window.session().isOpen()) << window.session().lastOpenError();
            ASSERT_TRUE(window.capture()->startRecording(folder / "link.tvcap"));
            SendSlotGroup* slot = window.basicPage()->slotGroup(2);
            slot->memo()->setPlainText("41 42 43");
            slot->sendButton()->click();
            say(kReady);
        });
        EXPECT_EQ(code, 0);
        return;
    }
    for (const int signalNumber : {SIGTERM, SIGHUP}) {
        fs::remove(settingsFile);
        fs::remove(folder / "link.tvcap");
        auto child = startCurrentTestAsChild(childEnvironment());
        QByteArray output;
        ASSERT_TRUE(waitForLine(*child, kReady, output)) << output.toStdString();
        const Ended ended = signalAndWait(*child, signalNumber, output);
        EXPECT_TRUE(ended.normalExit) << signalNumber;
        EXPECT_EQ(ended.exitCode, 0) << ended.output.toStdString();

        Settings stored;
        stored.load(settingsFile);
        EXPECT_EQ(stored.sendSlots[1].text, "41 42 43") << signalNumber;
        const CaptureFile capture = readCaptureFile(folder / "link.tvcap");
        EXPECT_EQ(capture.status, CaptureStatus::Complete) << signalNumber;
        bool sentRecorded = false;
        for (const CaptureRecord& record : capture.records) {
            const auto bytes = capture.recordBytes(record);
            sentRecorded |= std::vector<std::uint8_t>(bytes.begin(), bytes.end()) ==
                            std::vector<std::uint8_t>{0x41, 0x42, 0x43};
        }
        EXPECT_TRUE(sentRecorded) << signalNumber;
    }
}

// Started twice on one settings file, the second window says plainly that it
// will not save, sits beside the first, and indeed leaves the file alone; the
// first one (here: this process, holding the file's lock) still saves.
TEST_F(ProgramTest, ASecondWindowOnTheSameSettingsSaysItWillNotSaveAndDoesNot) {
    if (runningAsChild()) {
        const int code = runMainWindow(settingsFile, [&](TForm1& window) {
            EXPECT_FALSE(window.savesSettings());
            EXPECT_TRUE(window.windowTitle().contains(QString::fromUtf8("设置不保存")));
            bool noticeShown = false;
            for (QMessageBox* box : window.findChildren<QMessageBox*>())
                noticeShown |=
                    box->isVisible() && box->text().contains(QString::fromUtf8("关闭时不保存设置"));
            EXPECT_TRUE(noticeShown);
            window.basicPage()->slotGroup(1)->memo()->setPlainText("second window");
            say(kReady);
        });
        EXPECT_EQ(code, 0);
        return;
    }
    std::ofstream(settingsFile, std::ios::binary) << "[发送1]\r\n内容=first window\r\n";
    const std::string before = [&] {
        std::ifstream in(settingsFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::optional<SettingsLock> first(std::in_place, settingsFile);
    ASSERT_TRUE(first->owned());

    auto child = startCurrentTestAsChild(childEnvironment());
    QByteArray output;
    ASSERT_TRUE(waitForLine(*child, kReady, output)) << output.toStdString();
    const Ended ended = signalAndWait(*child, SIGTERM, output);
    EXPECT_EQ(ended.exitCode, 0) << ended.output.toStdString();
    std::ifstream in(settingsFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);

    // The lock is the first one's until it ends; then the next start saves.
    EXPECT_FALSE(SettingsLock(settingsFile).owned());
    first.reset();
    EXPECT_TRUE(SettingsLock(settingsFile).owned());
}

} // namespace
} // namespace torvex::testing
