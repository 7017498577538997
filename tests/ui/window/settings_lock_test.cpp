// The settings file's lock: one program saves, and a lock left behind by an
// ended program is taken over, also when this program now has its number.

#include "ui/window/settings_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace torvex {
namespace {

class SettingsLockTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::filesystem::path settingsFile =
        std::filesystem::path(folder.filePath(QStringLiteral("SETSAVE.INI")).toStdU16String());
    QString lockPath = SettingsLock::lockFilePath(settingsFile);
};

TEST_F(SettingsLockTest, TheFirstHoldsItUntilItEndsAndTheNextTakesItThen) {
    std::optional<SettingsLock> first(std::in_place, settingsFile);
    ASSERT_TRUE(first->owned());
    EXPECT_TRUE(QFile::exists(lockPath));
    const SettingsLock second(settingsFile);
    EXPECT_FALSE(second.owned());
    EXPECT_EQ(second.ownerPid(), QCoreApplication::applicationPid());
    first.reset();
    EXPECT_FALSE(QFile::exists(lockPath));
    EXPECT_TRUE(SettingsLock(settingsFile).owned());
}

// What an ended program left, written as it would have written it, with
// the process number this program has now.
TEST_F(SettingsLockTest, ALockLeftWithThisProgramsNumberIsTakenOver) {
    QByteArray left;
    {
        QLockFile ended(lockPath);
        ASSERT_TRUE(ended.tryLock(0));
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        left = file.readAll();
    }
    {
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(left);
    }
    const SettingsLock lock(settingsFile);
    EXPECT_TRUE(lock.owned());
    EXPECT_EQ(lock.ownerPid(), 0);
    EXPECT_FALSE(SettingsLock(settingsFile).owned()) << "now it is held";
}

} // namespace
} // namespace torvex
