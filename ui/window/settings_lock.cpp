#include "ui/window/settings_lock.h"

namespace torvex {

QString SettingsLock::lockFilePath(const std::filesystem::path& settingsFile) {
    return QString::fromStdU16String(settingsFile.u16string()) + QStringLiteral(".lock");
}

SettingsLock::SettingsLock(const std::filesystem::path& settingsFile)
    : m_lock(std::make_unique<QLockFile>(lockFilePath(settingsFile))) {
    // A window runs for days: the lock is stale only when its program is gone.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return;
    if (m_lock->error() != QLockFile::LockFailedError)
        return;
    m_owned = false;
    QString host;
    QString application;
    if (!m_lock->getLockInfo(&m_ownerPid, &host, &application))
        m_ownerPid = 0;
}

} // namespace torvex
