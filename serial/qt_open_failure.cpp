#include "serial/qt_open_failure.h"

#include <QFile>

#include "serial/port_lock_file.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <unistd.h>
#endif

namespace torvex {

namespace {

#ifdef Q_OS_UNIX
// A bare name is the system's device of that name.
QByteArray devicePath(const QString& location) {
    return QFile::encodeName(location.startsWith(u'/') ? location : "/dev/" + location);
}
#endif

// Whether this user may read and write the device at all.
bool userMayUse([[maybe_unused]] const QString& location) {
#ifdef Q_OS_UNIX
    if (::access(devicePath(location).constData(), R_OK | W_OK) == 0)
        return true;
    return errno != EACCES && errno != EPERM && errno != EROFS;
#else
    // Windows answers "access denied" for a port another program has open.
    return true;
#endif
}

// The serial library takes the lock file before it opens the device, so a
// program trying a name that is not there holds its lock for a moment, and
// a scan beside it would call the missing device busy.
bool deviceMissing([[maybe_unused]] const QString& location) {
#ifdef Q_OS_UNIX
    return ::access(devicePath(location).constData(), F_OK) != 0 && errno == ENOENT;
#else
    return false;
#endif
}

// A name the system cannot take: the path, or the lock file named after its
// last part (LCK..name), is longer than a name may be.
bool nameTooLong([[maybe_unused]] const QString& location) {
#ifdef Q_OS_UNIX
    const QByteArray path = devicePath(location);
    const QByteArray last = path.mid(path.lastIndexOf('/') + 1);
    if (last.size() + 5 > NAME_MAX)
        return true;
    return ::access(path.constData(), F_OK) != 0 && errno == ENAMETOOLONG;
#else
    return false;
#endif
}

} // namespace

OpenFailure classifyOpenFailure(QSerialPort::SerialPortError error, const QString& location) {
    if (error != QSerialPort::NoError && nameTooLong(location))
        return OpenFailure::InvalidName;
    switch (error) {
    case QSerialPort::NoError:
        return OpenFailure::None;
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::ResourceError: // e.g. a ttyS name without a UART behind it
        return OpenFailure::Missing;
    case QSerialPort::PermissionError:
        // Also what a lock file or an exclusive open of another program gives.
        if (deviceMissing(location))
            return OpenFailure::Missing;
        if (!userMayUse(location))
            return OpenFailure::NoPermission;
        return staleLockFile(QFile::encodeName(location).toStdString()) ? OpenFailure::StaleLock
                                                                        : OpenFailure::Busy;
    case QSerialPort::OpenError:
        return OpenFailure::Busy;
    case QSerialPort::UnsupportedOperationError:
        return OpenFailure::Unsupported;
    default:
        return OpenFailure::Other;
    }
}

std::string openFailureDetail(OpenFailure failure, const QString& location,
                              const QString& systemText) {
    if (failure == OpenFailure::StaleLock)
        if (const auto lock = staleLockFile(QFile::encodeName(location).toStdString()))
            return staleLockAdvice(*lock) + "\n(" + systemText.toStdString() + ")";
    return systemText.toStdString();
}

} // namespace torvex
