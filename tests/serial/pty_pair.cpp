/*
 * Opens a pseudo-terminal pair with a raw slave and a non-blocking master, and moves bytes through
 * the master as the device would. The timed calls try the transfer first and sleep in poll when
 * the line can neither take nor give bytes, against one deadline for the whole call; the immediate
 * ones stop instead of waiting. The termios getters read through the slave handle kept open here,
 * so they show what another opener of the same line has set.
 */
#include "tests/serial/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace torvex::testing {

std::int64_t slaveLineRate(int fd); // line_rate.cpp: needs the kernel's own termios

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as no limit. Less than 1 ms left truncates
// to 0 and counts as passed.
int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

PtyPair::PtyPair() {
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    m_path = name;
    // Not handed down to a simulator the test starts: closing the master must
    // end the line.
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    termios raw{};
    ::tcgetattr(m_slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_slave, TCSANOW, &raw);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    closeMaster();
    if (m_slave >= 0)
        ::close(m_slave);
}

bool PtyPair::writeMaster(const std::vector<std::uint8_t>& bytes, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // EAGAIN (the line is full) and EINTR go on to the wait below. Any other error gives up,
        // and part of the bytes may already be in the line.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd p{m_master, POLLOUT, 0};
        if (msLeft(deadline) == 0 || ::poll(&p, 1, msLeft(deadline)) < 0)
            return false;
    }
    return true;
}

std::size_t PtyPair::writeMasterNow(const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_master, bytes + done, count - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    return done;
}

// An error or the limit shows only as a result shorter than count. The result can also be longer,
// since each read takes up to 4096 bytes whatever is still wanted.
std::vector<std::uint8_t> PtyPair::readMaster(std::size_t count, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    std::vector<std::uint8_t> got;
    std::uint8_t chunk[4096];
    while (got.size() < count) {
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n > 0) {
            got.insert(got.end(), chunk, chunk + n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
        pollfd p{m_master, POLLIN, 0};
        if (msLeft(deadline) == 0 || ::poll(&p, 1, msLeft(deadline)) <= 0)
            break;
    }
    return got;
}

std::vector<std::uint8_t> PtyPair::readMasterNow() {
    std::vector<std::uint8_t> got;
    std::uint8_t chunk[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n <= 0)
            break;
        got.insert(got.end(), chunk, chunk + n);
    }
    return got;
}

void PtyPair::closeMaster() {
    if (m_master >= 0)
        ::close(m_master);
    // Makes a second call harmless: the destructor calls this again, and by then the old number
    // could belong to another open file.
    m_master = -1;
}

std::int64_t PtyPair::lineRate() const {
    return slaveLineRate(m_slave);
}

unsigned PtyPair::controlFlags() const {
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    return tio.c_cflag;
}

unsigned PtyPair::inputFlags() const {
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    return tio.c_iflag;
}

} // namespace torvex::testing
