// Where the settings file lives: in the user's configuration folder for an
// installed program, whoever runs it; beside a portable copy.

#include "config/settings_location.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "tests/config/test_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace torvex {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempFolder;

EnvLookup environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<fs::path> {
        const auto it = values.find(name);
        if (it == values.end() || it->second.empty())
            return std::nullopt;
        return fs::path(it->second);
    };
}

#ifndef _WIN32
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

// The system's program folders count as installed whether or not anyone can
// write them (root can write /usr/bin).
TEST(SettingsLocation, ASystemProgramFolderIsAnInstalledProgram) {
    const fs::path user = "/home/me/.config/torvex";
    const EnvLookup none = environment({});
    for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin", "/usr/bin/", "/opt/torvex/bin",
                               "/opt/torvex", "/snap/torvex/12/usr/bin"}) {
        EXPECT_TRUE(installedProgram(folder, none)) << folder;
        EXPECT_EQ(settingsFileLocation(folder, user, none), user / "SETSAVE.INI") << folder;
    }
    for (const char* folder : {"/home/me/torvex", "/usr/binaries", "/optional/torvex", "/usr"}) {
        EXPECT_FALSE(installedProgram(folder, none)) << folder;
        EXPECT_EQ(settingsFileLocation(folder, user, none), fs::path(folder) / "SETSAVE.INI")
            << folder;
    }
    // Without HOME an installed program still writes nothing beside itself.
    const fs::path nowhere = settingsFileLocation("/usr/bin", std::nullopt, none);
    EXPECT_EQ(nowhere.filename(), "SETSAVE.INI");
    EXPECT_NE(nowhere.parent_path(), "/usr/bin");
    EXPECT_EQ(nowhere.parent_path().parent_path(), fs::temp_directory_path());
}
#endif

// A package installed under another prefix says so with its marker: the
// folder of a fake prefix, writable by whoever runs the tests (root included).
TEST(SettingsLocation, ThePackagesMarkerMakesAnyPrefixInstalled) {
    TempFolder prefix;
    const fs::path program = prefix / "usr/bin";
    const fs::path user = prefix / "home/.config/torvex";
    fs::create_directories(program);
    const EnvLookup none = environment({});

    // A portable copy: beside itself, also when a settings file is not there yet.
    EXPECT_FALSE(installedProgram(program, none));
    EXPECT_EQ(settingsFileLocation(program, user, none), program / "SETSAVE.INI");

    fs::create_directories(prefix / "usr/share/torvex");
    std::ofstream(prefix / "usr/share/torvex/installed") << "torvex\n";
    EXPECT_EQ(installedMarker(program), prefix / "usr/share/torvex/installed");
    EXPECT_TRUE(installedProgram(program, none));
    // The marker speaks for <prefix>/bin alone: a copy in a folder beside it is portable.
    fs::create_directories(prefix / "usr/binaries");
    EXPECT_FALSE(installedProgram(prefix / "usr/binaries", none));
    EXPECT_EQ(settingsFileLocation(prefix / "usr/binaries", user, none),
              prefix / "usr/binaries/SETSAVE.INI");
    EXPECT_EQ(settingsFileLocation(program, user, none), user / "SETSAVE.INI");
    // A settings file left beside the installed program (by an earlier
    // `sudo torvex`) is not taken up again.
    std::ofstream(program / "SETSAVE.INI") << "[程序设置]\r\n激活窗口=2\r\n";
    EXPECT_EQ(settingsFileLocation(program, user, none), user / "SETSAVE.INI");
}

#ifdef _WIN32
TEST(SettingsLocation, TheUsersFolderIsTorvexInAppData) {
    EXPECT_EQ(userSettingsFolder(environment({{"APPDATA", "C:\\Users\\me\\AppData\\Roaming"}})),
              fs::path("C:\\Users\\me\\AppData\\Roaming\\Torvex"));
    EXPECT_EQ(userSettingsFolder(environment({{"APPDATA", ""}})), std::nullopt);
    EXPECT_EQ(userSettingsFolder(environment({})), std::nullopt);
}

// Program Files (either of them) is where an installer puts the program; any
// other folder holds a portable copy.
TEST(SettingsLocation, ProgramFilesIsInstalled) {
    const EnvLookup env = environment({{"ProgramFiles", "C:\\Program Files"},
                                       {"ProgramFiles(x86)", "C:\\Program Files (x86)"},
                                       {"ProgramW6432", "C:\\Program Files"}});
    const fs::path user = "C:\\Users\\me\\AppData\\Roaming\\Torvex";
    for (const char* folder : {"C:\\Program Files\\Torvex", "C:\\Program Files (x86)\\Torvex",
                               "C:\\Program Files\\Torvex\\", "c:\\Program Files\\Torvex\\bin"}) {
        EXPECT_TRUE(installedProgram(folder, env)) << folder;
        EXPECT_EQ(settingsFileLocation(folder, user, env), user / "SETSAVE.INI") << folder;
    }
    for (const char* folder : {"D:\\tools\\Torvex", "C:\\Program Files Torvex", "C:\\Users\\me"}) {
        EXPECT_FALSE(installedProgram(folder, env)) << folder;
        EXPECT_EQ(settingsFileLocation(folder, user, env), fs::path(folder) / "SETSAVE.INI")
            << folder;
    }
    // Without %APPDATA% an installed program still writes nothing beside itself.
    const fs::path nowhere = settingsFileLocation("C:\\Program Files\\Torvex", std::nullopt, env);
    EXPECT_EQ(nowhere.filename(), "SETSAVE.INI");
    EXPECT_EQ(nowhere.parent_path().parent_path(), fs::temp_directory_path().parent_path());
}
#endif

#ifndef _WIN32
// With neither HOME nor XDG_CONFIG_HOME an installed program keeps its
// settings under the temporary folder, where anyone can make names: a folder
// there is taken only while it is this user's own and nobody else can write
// in it; else a fresh one for this run, and the operator is told.
class TempSettingsFolder : public ::testing::Test {
protected:
    TempFolder temp;
    std::optional<std::string> oldTmpdir;
    fs::path predictable;

    void SetUp() override {
        if (const char* old = std::getenv("TMPDIR"))
            oldTmpdir = old;
        ::setenv("TMPDIR", temp.path().c_str(), 1);
        predictable = tempSettingsFolder();
        ASSERT_EQ(predictable.parent_path(), temp.path());
    }
    void TearDown() override {
        if (oldTmpdir)
            ::setenv("TMPDIR", oldTmpdir->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    static unsigned mode(const fs::path& folder) {
        struct stat status {};
        EXPECT_EQ(::lstat(folder.c_str(), &status), 0);
        return status.st_mode & 07777;
    }
};

TEST_F(TempSettingsFolder, AFolderOfItsOwnIsMadeForTheUserAlone) {
    const SettingsPlace place = settingsPlace("/usr/bin", std::nullopt, environment({}));
    EXPECT_EQ(place.kind, SettingsPlace::Kind::TempFolder);
    EXPECT_EQ(place.file, predictable / "SETSAVE.INI");
    EXPECT_EQ(mode(predictable), 0700u);
    // Taken again at the next start.
    EXPECT_EQ(settingsPlace("/usr/bin", std::nullopt, environment({})).file, place.file);
}

TEST_F(TempSettingsFolder, AFolderSomebodyElseCouldHavePreparedIsNeverUsed) {
    const fs::path victim = temp / "victim.bashrc";
    std::ofstream(victim) << "alias ls='ls --color'\n";
    const fs::path elsewhere = temp / "elsewhere";
    fs::create_directories(elsewhere);
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"writable by others, a link to the victim's file in it",
         [&] {
             fs::create_directories(predictable);
             fs::permissions(predictable, fs::perms::all);
             fs::create_symlink(victim, predictable / "SETSAVE.INI");
         }},
        {"a link to another folder", [&] { fs::create_directory_symlink(elsewhere, predictable); }},
        {"a file", [&] { std::ofstream(predictable) << "x"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const SettingsPlace place = settingsPlace("/usr/bin", std::nullopt, environment({}));
        EXPECT_EQ(place.kind, SettingsPlace::Kind::FreshTempFolder);
        EXPECT_EQ(place.refused, predictable);
        EXPECT_FALSE(place.problem.empty());
        EXPECT_NE(place.file.parent_path(), predictable);
        EXPECT_EQ(place.file.parent_path().parent_path(), temp.path());
        EXPECT_EQ(mode(place.file.parent_path()), 0700u);
        EXPECT_FALSE(fs::exists(place.file)) << "a fresh folder holds nothing";
        fs::remove_all(place.file.parent_path());
        fs::remove_all(predictable);
    }
    EXPECT_EQ(readBytes(victim), "alias ls='ls --color'\n");
}

// Another user's folder (made here by root, when the tests run as root).
TEST_F(TempSettingsFolder, AnotherUsersFolderIsNeverUsed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder owned by another user";
    fs::create_directories(predictable);
    fs::permissions(predictable, fs::perms::owner_all, fs::perm_options::replace);
    ASSERT_EQ(::chown(predictable.c_str(), 65534, 65534), 0);
    const SettingsPlace place = settingsPlace("/usr/bin", std::nullopt, environment({}));
    EXPECT_EQ(place.kind, SettingsPlace::Kind::FreshTempFolder);
    EXPECT_NE(place.file.parent_path(), predictable);
    fs::remove_all(place.file.parent_path());
}
#endif

} // namespace
} // namespace torvex
