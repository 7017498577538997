#pragma once
// One window saves a settings file. The first program to start on a file
// holds a lock file beside it for as long as it runs; a second program on
// the same file still opens its window (a second port is a common reason to
// run two), but it knows that it must not save. A lock left by a program
// that has ended (a crash, a power cut) is taken over, also when a new
// program has been given the ended one's process number.

#include <QLockFile>
#include <QString>
#include <filesystem>
#include <memory>

namespace torvex {

class SettingsLock {
public:
    explicit SettingsLock(const std::filesystem::path& settingsFile);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // Whether this program may save the file: it holds the lock, or no lock
    // can be made there at all (a folder it cannot write, where it cannot
    // save either).
    [[nodiscard]] bool owned() const { return m_owned; }
    // The process that holds the lock when another one does; 0 when unknown.
    [[nodiscard]] qint64 ownerPid() const { return m_ownerPid; }
    [[nodiscard]] static QString lockFilePath(const std::filesystem::path& settingsFile);

private:
    [[nodiscard]] bool take();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_owned = true;
    qint64 m_ownerPid = 0;
};

} // namespace torvex
