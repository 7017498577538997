// Where the settings file lives: beside the program when it is there or can
// be made there, else in the user's configuration folder.

#include "config/settings_location.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#include "tests/config/test_files.h"

namespace torvex {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

EnvLookup environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<fs::path> {
        const auto it = values.find(name);
        if (it == values.end() || it->second.empty())
            return std::nullopt;
        return fs::path(it->second);
    };
}

TEST(SettingsLocation, TheUsersFolderFollowsXdgConfigHomeElseHome) {
    struct Case {
        std::map<std::string, std::string> env;
        std::optional<fs::path> folder;
    };
    const Case cases[] = {
        {{{"XDG_CONFIG_HOME", "/home/me/cfg"}, {"HOME", "/home/me"}}, "/home/me/cfg/torvex"},
        {{{"XDG_CONFIG_HOME", "relative/cfg"}, {"HOME", "/home/me"}}, "/home/me/.config/torvex"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/me"}}, "/home/me/.config/torvex"},
        {{{"HOME", "/home/me"}}, "/home/me/.config/torvex"},
        {{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(userSettingsFolder(environment(c.env)), c.folder);
}

TEST(SettingsLocation, BesideTheProgramWhenThereOrWritableElseTheUsersFolder) {
    TempFolder program;
    const fs::path user = "/home/me/.config/torvex";
    const auto readOnly = [](const fs::path&) { return false; };
    const auto writable = [](const fs::path&) { return true; };

    EXPECT_EQ(settingsFileLocation(program.path(), user, writable), program / "SETSAVE.INI");
    EXPECT_EQ(settingsFileLocation(program.path(), user, readOnly), user / "SETSAVE.INI");
    // With nowhere else to go it stays beside the program.
    EXPECT_EQ(settingsFileLocation(program.path(), std::nullopt, readOnly),
              program / "SETSAVE.INI");

    // A file already there is used, writable or not; so is a link to one.
    std::ofstream(program / "SETSAVE.INI") << "[程序设置]\r\n";
    EXPECT_EQ(settingsFileLocation(program.path(), user, readOnly), program / "SETSAVE.INI");
    fs::remove(program / "SETSAVE.INI");
    fs::create_symlink(program / "elsewhere.ini", program / "SETSAVE.INI");
    EXPECT_EQ(settingsFileLocation(program.path(), user, readOnly), program / "SETSAVE.INI");
}

// The real check on real folders. Root writes into any folder whatever its
// mode, so as root the closed-folder cases run in a child as `nobody`.
class SettingsLocationOnDisk : public ::testing::Test {
protected:
    TempFolder root;
    fs::path program = root / "bin";
    fs::path user = root / "config";

    void SetUp() override {
        fs::create_directories(program);
        fs::create_directories(user);
        fs::permissions(root.path(), fs::perms::all);
    }

    // Runs `check` as a user who cannot write `program` and returns whether it held.
    bool asUserWithoutWriteAccess(const std::function<bool()>& check) {
        if (::geteuid() != 0) {
            fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
            const bool held = check();
            fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
            return held;
        }
        fs::permissions(program, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
        const pid_t child = ::fork();
        if (child == 0) {
            const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
            ::_exit(dropped && check() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

TEST_F(SettingsLocationOnDisk, AWritableProgramFolderKeepsTheSettingsBesideTheProgram) {
    EXPECT_TRUE(folderWritable(program));
    EXPECT_EQ(settingsFileLocation(program, user), program / "SETSAVE.INI");
    // The check leaves nothing behind.
    EXPECT_TRUE(fs::is_empty(program));
}

TEST_F(SettingsLocationOnDisk, AReadOnlyProgramFolderWithoutAFileSendsThemToTheUsersFolder) {
    EXPECT_TRUE(asUserWithoutWriteAccess([&] {
        return !folderWritable(program) &&
               settingsFileLocation(program, user) == user / "SETSAVE.INI";
    }));
}

TEST_F(SettingsLocationOnDisk, AReadOnlyProgramFolderWithAFileKeepsUsingIt) {
    std::ofstream(program / "SETSAVE.INI") << "[程序设置]\r\n激活窗口=2\r\n";
    EXPECT_TRUE(asUserWithoutWriteAccess([&] {
        return !folderWritable(program) &&
               settingsFileLocation(program, user) == program / "SETSAVE.INI";
    }));
}

TEST_F(SettingsLocationOnDisk, AMissingProgramFolderIsNoPlaceToWrite) {
    EXPECT_FALSE(folderWritable(root / "gone"));
}

} // namespace
} // namespace torvex
