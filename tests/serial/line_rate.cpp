// Kept apart: the kernel's termios2 header clashes with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdint>

namespace torvex::testing {

std::int64_t slaveLineRate(int fd) {
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return -1;
    return static_cast<std::int64_t>(tio.c_ospeed);
}

} // namespace torvex::testing
