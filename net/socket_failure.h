#pragma once
// What kind of failure a socket's error is, for the port panel.

#include <QAbstractSocket>

#include "serial/open_failure.h"

namespace torvex {

[[nodiscard]] OpenFailure classifySocketFailure(QAbstractSocket::SocketError error);

} // namespace torvex
