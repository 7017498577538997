// Settings files that cannot be read, belong to another user, are huge or
// hold numbers out of range, and what a killed save leaves behind.

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "config/file_replace.h"
#include "config/settings.h"
#include "config/settings_file.h"
#include "test_files.h"

namespace torvex {
namespace {

namespace fs = std::filesystem;
using test::entriesIn;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

constexpr uid_t kOtherUser = 65534; // nobody
constexpr gid_t kOtherGroup = 65534;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs `work` in a child process that has become another user, and returns
// what it returned. Only the administrator can do this.
std::string asOtherUser(const std::function<std::string()>& work) {
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string result = "could not become the other user";
        if (::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0)
            result = work();
        [[maybe_unused]] const auto written = ::write(channel[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}

// Something is where the file should be, and it cannot be read: the start
// says so once with the system's reason and takes the defaults; the save
// says why it will not write and leaves the thing alone.
TEST(SettingsFileTrouble, UnreadableFileIsSaidAtStartAndNeverReplaced) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         "named pipe (FIFO)"},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, "Is a directory"},
        {"link loop",
         [](const fs::path& f) {
             fs::create_symlink(f.parent_path() / "b", f);
             fs::create_symlink(f, f.parent_path() / "b");
         },
         "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        const auto file = folder / "SETSAVE.INI";
        c.make(file);
        const std::size_t entries = entriesIn(folder.path());
        SettingsFile settingsFile(file);
        Settings loaded;
        loaded.activePage = 3;
        const std::string notice = settingsFile.load(loaded);
        EXPECT_TRUE(notice.starts_with("Unable to read " + file.string() + "\n")) << notice;
        EXPECT_TRUE(contains(notice, c.reason)) << notice;
        EXPECT_EQ(loaded, Settings{});

        Settings changed;
        changed.activePage = 2;
        const SaveResult result = settingsFile.save(changed);
        EXPECT_TRUE(result.error.starts_with("Unable to write to " + file.string() + "\n"))
            << result.error;
        EXPECT_TRUE(contains(result.error, c.reason)) << result.error;
        EXPECT_EQ(entriesIn(folder.path()), entries);
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(file)));
    }
}

TEST(SettingsFileTrouble, AnotherUsersPrivateFileIsSaidAtStart) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "reading as another user needs the administrator";
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    const std::string theirs = "[程序设置]\r\n激活窗口=2\r\n";
    writeBytes(file, theirs);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); // root's, 0600
    const std::string seen = asOtherUser([&] {
        SettingsFile settingsFile(file);
        Settings loaded;
        std::string notice = settingsFile.load(loaded);
        return notice + "\n--\n" + settingsFile.save(loaded).error;
    });
    EXPECT_TRUE(seen.starts_with("Unable to read " + file.string() + "\nPermission denied\n"))
        << seen;
    EXPECT_TRUE(contains(seen, "\n--\nUnable to write to " + file.string() + "\nPermission denied"))
        << seen;
    EXPECT_EQ(readBytes(file), theirs);
}

// The administrator saving a user's file keeps it the user's; a user who
// may write a file but not give it its owner back says so and leaves it.
TEST(SettingsFileTrouble, SavingKeepsTheFilesOwnerAndGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another owner need the administrator";
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    writeBytes(file, "[Torvex]\r\n");
    ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Settings s;
    s.activePage = 2;
    const SaveResult saved = s.save(file);
    ASSERT_TRUE(saved.ok()) << saved.error;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOtherUser);
    EXPECT_EQ(info.st_gid, kOtherGroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    Settings loaded;
    loaded.load(file);
    EXPECT_EQ(loaded.activePage, 2);

    // Root's file that the other user's group may write.
    const auto shared = folder / "shared.ini";
    const std::string before = "[Torvex]\r\nkept=1\r\n";
    writeBytes(shared, before);
    ASSERT_EQ(::chown(shared.c_str(), 0, kOtherGroup), 0);
    fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_write);
    fs::permissions(folder.path(), fs::perms::all);
    const std::string error = asOtherUser([&] { return s.save(shared).error; });
    EXPECT_EQ(error, "Unable to write to " + shared.string() +
                         "\nits owner and group (0:65534) could not be kept: "
                         "Operation not permitted");
    EXPECT_EQ(readBytes(shared), before);
    EXPECT_EQ(entriesIn(folder.path()), 2u);
}

// A save killed while it writes: the file-size limit stops the child with
// SIGXFSZ in the middle of the temporary file.
fs::path killedSaveLeftover(const fs::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Settings s;
        s.sendSlots[0].text = std::string(100000, 'x');
        (void)s.save(file);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path() != file && entry.path().filename().string().starts_with("SETSAVE.INI"))
            return entry.path();
    return {};
}

TEST(SettingsFileTrouble, AKilledSaveLeavesAPrivateFileThatTheNextStartRemoves) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    const std::string old = "[程序设置]\r\n激活窗口=1\r\n";
    writeBytes(file, old);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    const fs::path leftover = killedSaveLeftover(file);
    ASSERT_FALSE(leftover.empty());
    EXPECT_EQ(fs::status(leftover).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(file), old);

    // Leftovers of an older version, and files that are not leftovers of a dead process.
    writeBytes(folder / "SETSAVE.INI.tmp1234567890123", "old version");
    const auto running = folder / "SETSAVE.INI.tmp1.42"; // pid 1 never ends
    const auto unrelated = {folder / "SETSAVE.INI.tmpfile", folder / "OTHER.INI.tmp99999999.1",
                            folder / "SETSAVE.INI.bak"};
    writeBytes(running, "in flight");
    for (const auto& path : unrelated)
        writeBytes(path, "kept");

    SettingsFile next(file);
    Settings loaded;
    EXPECT_EQ(next.load(loaded), "");
    EXPECT_EQ(loaded.activePage, 1);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_FALSE(fs::exists(folder / "SETSAVE.INI.tmp1234567890123"));
    EXPECT_TRUE(fs::exists(running));
    for (const auto& path : unrelated)
        EXPECT_TRUE(fs::exists(path)) << path;
}

// A settings file is a few kilobytes; one of 17 MB is refused before it is
// read, said at start, and never overwritten at close.
TEST(SettingsFileTrouble, FileBeyondTheSizeLimitIsRefusedAndKept) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    std::string huge = "[程序设置]\r\n激活窗口=2\r\n";
    huge.resize(17u << 20, 'x');
    writeBytes(file, huge);
    SettingsFile settingsFile(file);
    Settings loaded;
    const std::string notice = settingsFile.load(loaded);
    EXPECT_EQ(notice, "Unable to read " + file.string() +
                          "\nthe file is 17 MB, more than the 16 MB a settings file may have"
                          "\nThe program starts with default settings and leaves the file as it "
                          "is.");
    EXPECT_EQ(loaded.activePage, 0);
    const SaveResult result = settingsFile.save(loaded);
    EXPECT_EQ(result.error,
              "Unable to write to " + file.string() +
                  "\nthe file is 17 MB, more than the 16 MB a settings file may have");
    EXPECT_EQ(fs::file_size(file), huge.size());
    EXPECT_EQ(readBytes(file), huge);
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

// Numbers read from the file stay within what the dialogs offer.
TEST(SettingsFileTrouble, NumbersOutOfTheirDialogsRangeAreBroughtIntoIt) {
    struct Case {
        const char* value;
        std::int32_t window;
        std::int32_t history;
    };
    const Case cases[] = {
        {"0", 1, 0},
        {"-1", 1, 0},
        {"2147483647", 100000, 100'000'000},
        {"0x7FFFFFFF", 100000, 100'000'000},
        {"-2147483648", 1, 0},
        {"3000", 3000, 3000},
        {"abc", 1500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const TempFolder folder;
        const auto file = folder / "SETSAVE.INI";
        writeBytes(file, std::string("[波形设置]\r\nWAVE_PAGENUM=") + c.value +
                             "\r\n[波形设置3]\r\nZoom=3.4e38\r\n[Torvex]\r\nWaveHistoryLimit=" +
                             c.value + "\r\n");
        Settings loaded;
        loaded.load(file);
        EXPECT_EQ(loaded.waveWindow, c.window);
        EXPECT_EQ(loaded.torvex.waveHistoryLimit, c.history);
        EXPECT_EQ(loaded.channels[3].Scale, 1e9f);
    }
}

} // namespace
} // namespace torvex
