// Saving replaces the file in one step; a save that cannot be done leaves
// the old file as it was and says where it could not write.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "config/file_replace.h"
#include "config/settings.h"
#include "test_files.h"

namespace torvex {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

std::size_t entriesIn(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

TEST(SettingsSave, ReplacesTheOldFileAndLeavesNothingElseBehind) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    writeBytes(file, "[程序设置]\r\n");
    Settings s;
    s.activePage = 2;
    const SaveResult result = s.save(file);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(static_cast<bool>(result));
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
    EXPECT_EQ(result.error, "Unable to write to " + file.string());
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_EQ(entriesIn(folder.path()), 0u);
}

TEST(SettingsSave, FolderThatIsAFile) {
    const TempFolder folder;
    writeBytes(folder / "notafolder", "old contents");
    const auto file = folder / "notafolder" / "SETSAVE.INI";
    const SaveResult result = Settings{}.save(file);
    EXPECT_EQ(result.error, "Unable to write to " + file.string());
    EXPECT_EQ(readBytes(folder / "notafolder"), "old contents");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(SettingsSave, SettingsPathThatIsAFolderIsLeftIntact) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    fs::create_directory(file);
    writeBytes(file / "inside.txt", "kept");
    const SaveResult result = Settings{}.save(file);
    EXPECT_EQ(result.error, "Unable to write to " + file.string());
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(readBytes(file / "inside.txt"), "kept");
    EXPECT_EQ(entriesIn(folder.path()), 1u); // no temporary file left behind
}

TEST(SettingsSave, ErrorNamesTheFullPath) {
    const TempFolder folder;
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    const SaveResult result = Settings{}.save(fs::path("missing") / "SETSAVE.INI");
    fs::current_path(previous);
    EXPECT_EQ(result.error, "Unable to write to " + (folder / "missing" / "SETSAVE.INI").string());
}

TEST(SettingsSave, LinkToTheFileStaysALink) {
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
    EXPECT_TRUE(readBytes(real).starts_with("[我的节]\r\nfoo=bar\r\n"));
}

TEST(FileReplace, RenameThatFailsRemovesItsTemporaryFile) {
    const TempFolder folder;
    const auto target = folder / "SETSAVE.INI";
    fs::create_directory(target);
    EXPECT_FALSE(replaceFileContents(target, "new contents"));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(FileReplace, WritesEveryByte) {
    const TempFolder folder;
    const auto target = folder / "data.bin";
    writeBytes(target, "old");
    std::string bytes(70000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(replaceFileContents(target, bytes));
    EXPECT_EQ(readBytes(target), bytes);
    EXPECT_EQ(readFileBytes(target), bytes);
    EXPECT_EQ(readFileBytes(folder / "missing"), std::nullopt);
    EXPECT_EQ(readFileBytes(folder.path()), std::nullopt);
}

} // namespace
} // namespace torvex
