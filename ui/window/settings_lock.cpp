#include "ui/window/settings_lock.h"

#include <QCoreApplication>

#include <set>

namespace torvex {

namespace {

// The lock files this process holds. A lock that names this process but is
// not among them was left by an ended program that had the same number:
// Windows hands out numbers again soon, and under Wine a fresh session
// starts its first program with the same one every time.
std::set<QString>& heldLocks() {
    static std::set<QString> held;
    return held;
}

} // namespace

QString SettingsLock::lockFilePath(const std::filesystem::path& settingsFile) {
    return QString::fromStdU16String(settingsFile.u16string()) + QStringLiteral(".lock");
}

SettingsLock::SettingsLock(const std::filesystem::path& settingsFile)
    : m_path(lockFilePath(settingsFile)), m_lock(std::make_unique<QLockFile>(m_path)) {
    // A window runs for days: the lock is stale only when its program is gone.
    m_lock->setStaleLockTime(0);
    if (take())
        return;
    if (m_lock->error() != QLockFile::LockFailedError)
        return;
    QString host;
    QString application;
    if (!m_lock->getLockInfo(&m_ownerPid, &host, &application))
        m_ownerPid = 0;
    if (m_ownerPid == QCoreApplication::applicationPid() && !heldLocks().contains(m_path) &&
        m_lock->removeStaleLockFile() && take()) {
        m_ownerPid = 0;
        return;
    }
    m_owned = false;
}

SettingsLock::~SettingsLock() {
    if (m_lock->isLocked())
        heldLocks().erase(m_path);
}

bool SettingsLock::take() {
    if (!m_lock->tryLock(0))
        return false;
    heldLocks().insert(m_path);
    return true;
}

} // namespace torvex
