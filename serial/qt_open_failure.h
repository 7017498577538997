#pragma once
// What kind of failure QSerialPort's error after a failed open is.

#include <QSerialPort>
#include <QString>
#include <string>

#include "serial/open_failure.h"

namespace torvex {

// `location` is the device path the open tried. The port reports a device
// held by someone else and a device the user may not use with the same error,
// so the device's own permissions tell the two apart.
[[nodiscard]] OpenFailure classifyOpenFailure(QSerialPort::SerialPortError error,
                                              const QString& location);

// The text status panel 5's tooltip shows for a failed open: the system's
// words, after what to do where that is more than they say (a stale lock).
[[nodiscard]] std::string openFailureDetail(OpenFailure failure, const QString& location,
                                            const QString& systemText);

} // namespace torvex
