#include "net/socket_failure.h"

namespace torvex {

OpenFailure classifySocketFailure(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return OpenFailure::Refused;
    case QAbstractSocket::HostNotFoundError:
        return OpenFailure::NameNotFound;
    case QAbstractSocket::NetworkError: // no route to the host or its network
        return OpenFailure::Unreachable;
    case QAbstractSocket::SocketTimeoutError:
        return OpenFailure::TimedOut;
    case QAbstractSocket::AddressInUseError:
        return OpenFailure::AddressInUse;
    case QAbstractSocket::SocketAccessError: // a port below 1024 without the right to it
        return OpenFailure::NoPermission;
    case QAbstractSocket::SocketAddressNotAvailableError: // not an address of this computer
        return OpenFailure::BadName;
    default:
        return OpenFailure::Other;
    }
}

} // namespace torvex
