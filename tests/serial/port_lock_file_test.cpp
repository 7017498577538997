// Lock files of serial devices: which one belongs to a device, and whether
// the program it names has ended.

#include "serial/port_lock_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace torvex {
namespace {

namespace fs = std::filesystem;

class PortLockFileTest : public ::testing::Test {
protected:
    // Two folders, so the tests can check the search order as well as the contents.
    fs::path first = fs::temp_directory_path() / ("torvex_lock_a_" + std::to_string(::getpid()));
    fs::path second = fs::temp_directory_path() / ("torvex_lock_b_" + std::to_string(::getpid()));

    void SetUp() override {
        fs::create_directories(first);
        fs::create_directories(second);
    }
    void TearDown() override {
        fs::remove_all(first);
        fs::remove_all(second);
    }
    // Returns the id of a process that has certainly ended. The child leaves by _exit so it does
    // not run the test program's exit handlers, and waitpid reaps it, because an unreaped child
    // would still count as an existing process.
    static long endedPid() {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }
};

TEST_F(PortLockFileTest, TheNameFollowsTheDevicePath) {
    // The /dev/ prefix is dropped and remaining slashes become underscores. A path outside /dev
    // keeps its leading slash as an underscore, hence LCK.._tmp for /tmp.
    EXPECT_EQ(lockFileName("/dev/ttyUSB0"), "LCK..ttyUSB0");
    EXPECT_EQ(lockFileName("/dev/pts/3"), "LCK..pts_3");
    EXPECT_EQ(lockFileName("/tmp/link/ttyTorvex"), "LCK.._tmp_link_ttyTorvex");
}

TEST_F(PortLockFileTest, OnlyALockNamingAnEndedProcessIsStale) {
    const long gone = endedPid();
    const long running = ::getpid();
    struct Case {
        std::string contents;
        bool stale;
    };
    // Contents without a readable process id, the empty file included, do not count as stale:
    // nothing shows that the owner has ended.
    const Case cases[] = {
        {std::to_string(gone) + "\ntorvex\nhost\n", true}, // the serial library's form
        {"     " + std::to_string(gone) + "\n", true},     // the UUCP form of other tools
        {std::to_string(running) + "\ntorvex\nhost\n", false},
        {"     " + std::to_string(running) + "\n", false},
        {"not a pid\n", false},
        {"", false},
    };
    // The lock lies in the second folder while the first is empty, so each stale case also shows
    // that the search goes on past a folder without a lock.
    const fs::path file = second / "LCK..ttyUSB0";
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::trunc) << c.contents;
        const auto stale = staleLockFile("/dev/ttyUSB0", {first, second});
        EXPECT_EQ(stale.has_value(), c.stale) << c.contents;
        if (stale) {
            EXPECT_EQ(stale->path, file);
            EXPECT_EQ(stale->pid, gone);
            EXPECT_NE(staleLockAdvice(*stale).find("sudo rm " + file.string()), std::string::npos);
        }
    }
    // The first folder that holds a lock for the device is the one that counts.
    std::ofstream(first / "LCK..ttyUSB0") << running << "\n";
    std::ofstream(file, std::ios::trunc) << gone << "\n";
    // The running process in the first folder hides the ended one in the second, so nothing is
    // stale. ttyUSB1 has no lock file at all.
    EXPECT_FALSE(staleLockFile("/dev/ttyUSB0", {first, second}));
    EXPECT_FALSE(staleLockFile("/dev/ttyUSB1", {first, second}));
}

} // namespace
} // namespace torvex
