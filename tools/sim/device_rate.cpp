// Kept apart: the kernel's termios2, which takes any integer rate, clashes
// with <termios.h>.
#include <cstdint>

#ifdef __linux__
#include <asm/termbits.h>
#include <sys/ioctl.h>
#else
#include <termios.h>
#endif

namespace torvex::sim {

bool setDeviceRate(int fd, std::int64_t baud) {
#ifdef __linux__
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_cflag &= ~CBAUD;
    tio.c_cflag |= BOTHER;
    tio.c_ispeed = static_cast<speed_t>(baud);
    tio.c_ospeed = static_cast<speed_t>(baud);
    return ::ioctl(fd, TCSETS2, &tio) == 0;
#else
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0 || ::cfsetspeed(&tio, static_cast<speed_t>(baud)) != 0)
        return false;
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
#endif
}

} // namespace torvex::sim
