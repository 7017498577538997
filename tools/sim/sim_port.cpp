/*
 * Opens the two kinds of terminal line, a new pseudo-terminal or a real device, and cleans up
 * after every kind of port. Both openers fill a SimPort step by step and return null with `error`
 * set when a step fails; the destructor then closes whatever was already open.
 */
#include "tools/sim/sim_port.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace torvex::sim {

bool setDeviceRate(int fd, std::int64_t baud); // device_rate.cpp

namespace {

// CLOCAL ignores the modem lines and CREAD turns the receiver on. With VMIN and VTIME at 0 a read
// returns at once, with or without bytes.
bool makeRaw(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// The target of the link at `path`, or empty when it is none.
std::string linkTarget(const std::string& path) {
    // readlink adds no terminating zero, so the string is built from the length it returns.
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}

} // namespace

// Works on a half-opened port too, as descriptors not yet opened are still -1.
SimPort::~SimPort() {
    // Only our own link goes; a newer simulator may have taken the name.
    if (!m_linkPath.empty() && linkTarget(m_linkPath) == m_path)
        ::unlink(m_linkPath.c_str());
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<SimPort> SimPort::openPseudoTerminal(const std::string& linkPath,
                                                     std::string& error) {
    std::unique_ptr<SimPort> port(new SimPort);
    char name[256] = {};
    if (::openpty(&port->m_fd, &port->m_slaveFd, name, nullptr, nullptr) != 0) {
        error = systemError("openpty");
        return nullptr;
    }
    port->m_path = name;
    // Set on the slave before any program opens it; otherwise the terminal would echo the
    // simulator's bytes back and translate line ends.
    if (!makeRaw(port->m_slaveFd)) {
        error = systemError("raw mode");
        return nullptr;
    }
    ::fcntl(port->m_fd, F_SETFL, ::fcntl(port->m_fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(port->m_fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(port->m_slaveFd, F_SETFD, FD_CLOEXEC);

    if (!linkPath.empty()) {
        struct stat st {};
        // lstat looks at the link itself, so one whose target has gone is still found and
        // replaced.
        if (::lstat(linkPath.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode)) {
                error = linkPath + " exists and is not a symbolic link";
                return nullptr;
            }
            ::unlink(linkPath.c_str()); // left behind by an earlier run
        }
        if (::symlink(port->m_path.c_str(), linkPath.c_str()) != 0) {
            error = systemError("symlink " + linkPath);
            return nullptr;
        }
        // Recorded only once the link exists, so that a failure above never makes the destructor
        // remove it.
        port->m_linkPath = linkPath;
    }
    return port;
}

std::unique_ptr<SimPort> SimPort::openDevice(const std::string& path, std::int64_t baud,
                                             std::string& error) {
    std::unique_ptr<SimPort> port(new SimPort);
    // O_NOCTTY keeps the device from becoming the controlling terminal, and O_NONBLOCK keeps open
    // from waiting for a carrier.
    port->m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (port->m_fd < 0) {
        error = systemError(path);
        return nullptr;
    }
    port->m_path = path;
    if (!makeRaw(port->m_fd)) {
        error = systemError("raw mode on " + path);
        return nullptr;
    }
    // A rate of 0 leaves the device at the speed it has.
    if (baud > 0 && !setDeviceRate(port->m_fd, baud)) {
        error = systemError("rate " + std::to_string(baud) + " on " + path);
        return nullptr;
    }
    return port;
}

} // namespace torvex::sim
