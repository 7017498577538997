#pragma once
// What each error QSerialPort can raise while the port is open means for the
// session: the device went away, a write failed on the line, or nothing.

#include <QSerialPort>

namespace torvex {

enum class PortErrorOutcome {
    Ignored,     // no news for the session (a setter's NoError, a line the device lacks)
    FailedWrite, // bytes the driver took did not reach the line; the session stays open
    DeviceLost,  // the device is gone: take what was received, close the session
};

// Every value of QSerialPort::SerialPortError has one outcome. A USB-serial
// driver on Windows completes the reads of an unplugged adapter with an
// access-denied or an unknown error rather than a resource error, so those
// are a lost device too.
[[nodiscard]] constexpr PortErrorOutcome portErrorOutcome(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
    case QSerialPort::UnknownError:
        return PortErrorOutcome::DeviceLost;
    case QSerialPort::WriteError:
        return PortErrorOutcome::FailedWrite;
    case QSerialPort::NoError:
    case QSerialPort::OpenError:    // raised only by an open
    case QSerialPort::NotOpenError: // a call on a closed port: nothing of the session's
    case QSerialPort::UnsupportedOperationError: // a pseudo-terminal has no DTR
    case QSerialPort::TimeoutError:              // a wait that found nothing
        break;
    }
    return PortErrorOutcome::Ignored;
}

} // namespace torvex
