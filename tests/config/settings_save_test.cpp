// Saving replaces the file in one step; a save that cannot be done leaves
// the old file as it was and says where it could not write.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "config/file_read.h"
#include "config/file_replace.h"
#include "config/settings.h"
#include "test_files.h"

namespace torvex {
namespace {

namespace fs = std::filesystem;
using test::entriesIn;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

#ifdef _WIN32
// Windows words these failures itself, in the user's language.
const std::string kNoSuchFolder = errorText({3 /* ERROR_PATH_NOT_FOUND */, std::system_category()});
// Windows gives the same code for a path that runs through a file as for a missing folder, so both
// tests expect one text there.
const std::string kNotAFolder = kNoSuchFolder;
const std::string kRenameOntoAFolder =
    errorText({5 /* ERROR_ACCESS_DENIED */, std::system_category()});

// ... and the program passes them on as one line of UTF-8.
TEST(SettingsSave, WindowsErrorTextIsOneLineOfUtf8) {
    for (const std::string& text : {kNoSuchFolder, kRenameOntoAFolder}) {
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
        // Called without an output buffer, the function returns the length the text would need.
        // MB_ERR_INVALID_CHARS makes it return 0 at the first malformed byte sequence, so a
        // positive result means valid UTF-8.
        EXPECT_GT(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                      static_cast<int>(text.size()), nullptr, 0),
                  0)
            << text;
    }
}
#else
// POSIX words for ENOENT, ENOTDIR and EISDIR; the comparisons are exact, so they hold only while
// messages are in English.
const std::string kNoSuchFolder = "No such file or directory";
const std::string kNotAFolder = "Not a directory";
const std::string kRenameOntoAFolder = "Is a directory";
#endif

TEST(SettingsSave, ReplacesTheOldFileAndLeavesNothingElseBehind) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    // The old file has a section but no page number, so the 2 read back at the end can only come
    // from the save.
    writeBytes(file, "[程序设置]\r\n");
    Settings s;
    s.activePage = 2;
    const SaveResult result = s.save(file);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(static_cast<bool>(result));
    // A count of one shows that no temporary file stayed beside the replaced file.
    EXPECT_EQ(entriesIn(folder.path()), 1u);
    Settings loaded;
    loaded.load(file);
    EXPECT_EQ(loaded.activePage, 2);
}

TEST(SettingsSave, FolderThatDoesNotExist) {
    const TempFolder folder;
    const auto file = folder / "missing" / "SETSAVE.INI";
    const SaveResult result = Settings{}.save(file);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_EQ(result.error, "Unable to write to " + file.string() + "\n" + kNoSuchFolder);
    // Saving must not create the missing folder on its own.
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_EQ(entriesIn(folder.path()), 0u);
}

TEST(SettingsSave, FolderThatIsAFile) {
    const TempFolder folder;
    // The settings path runs through this regular file, so nothing can be created below it; its
    // contents are read back to show the attempt did not touch it.
    writeBytes(folder / "notafolder", "old contents");
    const auto file = folder / "notafolder" / "SETSAVE.INI";
    const SaveResult result = Settings{}.save(file);
    EXPECT_EQ(result.error, "Unable to write to " + file.string() + "\n" + kNotAFolder);
    EXPECT_EQ(readBytes(folder / "notafolder"), "old contents");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(SettingsSave, SettingsPathThatIsAFolderIsLeftIntact) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    fs::create_directory(file);
    // A file inside makes the folder non-empty, so the test notices if the save removes, empties
    // or renames the folder to make room.
    writeBytes(file / "inside.txt", "kept");
    const SaveResult result = Settings{}.save(file);
    // The literal is expected on Windows too, unlike kRenameOntoAFolder, which is what
    // replaceFileContents reports when called directly on a folder.
    EXPECT_EQ(result.error, "Unable to write to " + file.string() + "\nIs a directory");
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(readBytes(file / "inside.txt"), "kept");
    EXPECT_EQ(entriesIn(folder.path()), 1u); // no temporary file left behind
}

TEST(SettingsSave, ErrorNamesTheFullPath) {
    const TempFolder folder;
    const fs::path previous = fs::current_path();
    // The working directory belongs to the whole process. It is put back right after the save,
    // before the expectation and before TempFolder removes the folder it points to.
    fs::current_path(folder.path());
    const SaveResult result = Settings{}.save(fs::path("missing") / "SETSAVE.INI");
    fs::current_path(previous);
    EXPECT_EQ(result.error, "Unable to write to " + (folder / "missing" / "SETSAVE.INI").string() +
                                "\n" + kNoSuchFolder);
}

// Links and file modes are POSIX matters: Windows gives a program no symbolic
// links without special rights, and a file only its read-only attribute.
#ifndef _WIN32
TEST(SettingsSave, LinkToTheFileStaysALink) {
    // A rename onto the link's own path would replace the link with a regular file and leave
    // real.ini stale. The save therefore has to work on the link's target, which is why the result
    // is loaded through the real path.
    const TempFolder folder;
    const auto real = folder / "real.ini";
    const auto link = folder / "SETSAVE.INI";
    writeBytes(real, "[我的节]\r\nfoo=bar\r\n");
    fs::create_symlink(real, link);
    Settings s;
    s.lineWidth = 5;
    ASSERT_TRUE(s.save(link).ok());
    EXPECT_TRUE(fs::is_symlink(link));
    Settings loaded;
    loaded.load(real);
    EXPECT_EQ(loaded.lineWidth, 5);
    // A section the program does not know must survive the save byte for byte, still at the head
    // of the file.
    EXPECT_TRUE(readBytes(real).starts_with("[我的节]\r\nfoo=bar\r\n"));
}

// A file without write permission is one somebody pinned: the save fails
// and leaves it exactly as it was, whoever runs the program.
TEST(SettingsSave, ReadOnlyFileIsNeverReplaced) {
    // Modes 0444, 0400 and 0000. The last also denies reading, yet the reason expected is still
    // the read-only one.
    const fs::perms readOnly[] = {
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
        fs::perms::owner_read,
        fs::perms::none,
    };
    for (const fs::perms mode : readOnly) {
        // The trace prints the mode in decimal: 0444 shows as 292 and 0400 as 256.
        SCOPED_TRACE(static_cast<int>(mode));
        const TempFolder folder;
        const auto file = folder / "SETSAVE.INI";
        const std::string pinned = "[Torvex]\r\nkept=1\r\n";
        writeBytes(file, pinned);
        fs::permissions(file, mode);
        Settings s;
        s.activePage = 2;
        const SaveResult result = s.save(file);
        EXPECT_EQ(result.error, "Unable to write to " + file.string() + "\nthe file is read-only");
        // With mode 0000 an ordinary user could not read the file back for the comparison.
        fs::permissions(file, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(readBytes(file), pinned);
        fs::permissions(file, mode);
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, mode);
        EXPECT_EQ(entriesIn(folder.path()), 1u);
    }
}

TEST(SettingsSave, ReplacedFileKeepsItsPermissions) {
    // Modes 0600, 0664 and 0420. A umask of 022 would cut a newly created 0664 file to 0644, so
    // the mode has to be carried over explicitly.
    const fs::perms modes[] = {
        fs::perms::owner_read | fs::perms::owner_write,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
            fs::perms::group_write | fs::perms::others_read,
        fs::perms::owner_read | fs::perms::group_write, // writable by the group only
    };
    for (const fs::perms mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        const TempFolder folder;
        const auto file = folder / "SETSAVE.INI";
        writeBytes(file, "[Torvex]\r\n");
        fs::permissions(file, mode);
        Settings s;
        s.activePage = 2;
        const SaveResult result = s.save(file);
        // For 0420 the outcome depends on who runs the test: an ordinary owner is refused, since
        // the owner bits decide for the owner, while root passes and goes on to the full check.
        if (::access(file.c_str(), W_OK) != 0) {
            EXPECT_FALSE(result.ok()); // group-writable, but not by this user
            continue;
        }
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, mode);
        Settings loaded;
        loaded.load(file);
        EXPECT_EQ(loaded.activePage, 2);
    }
}
#endif

TEST(FileReplace, RenameThatFailsRemovesItsTemporaryFile) {
    const TempFolder folder;
    const auto target = folder / "SETSAVE.INI";
    fs::create_directory(target);
    // The returned text is the failure reason; an empty string means success, as the next test
    // expects.
    EXPECT_EQ(replaceFileContents(target, "new contents"), kRenameOntoAFolder);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(FileReplace, WritesEveryByte) {
    const TempFolder folder;
    const auto target = folder / "data.bin";
    writeBytes(target, "old");
    // 70000 bytes is more than 64 KiB, so a write or read that stops at such a buffer size would
    // show.
    std::string bytes(70000, '\0');
    // The values wrap modulo 256 and, 7 being odd, run through every byte value. Index 38 gives
    // 266, stored as 10, a line feed that text mode would alter on Windows.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    ASSERT_EQ(replaceFileContents(target, bytes), "");
    EXPECT_EQ(readBytes(target), bytes);
    // The limit is inclusive: 70000 bytes pass a limit of 70000, and 69999 gives TooLarge.
    EXPECT_EQ(readWholeFile(target, bytes.size()).bytes, bytes);
    EXPECT_EQ(readWholeFile(target, bytes.size() - 1).outcome, FileRead::Outcome::TooLarge);
    EXPECT_EQ(readWholeFile(folder / "missing", 100).outcome, FileRead::Outcome::Missing);
    // A folder exists but has no bytes to read, so it must not be reported as Missing.
    EXPECT_EQ(readWholeFile(folder.path(), 100).outcome, FileRead::Outcome::Unreadable);
}

} // namespace
} // namespace torvex
