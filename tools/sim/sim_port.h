#pragma once
// Where the simulator talks: the master side of a pseudo-terminal (whose
// slave side the program opens), or a real serial device.

#include <cstdint>
#include <memory>
#include <string>

namespace torvex::sim {

class SimPort {
public:
    ~SimPort();
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    // A new pseudo-terminal in raw mode; with a link path, a symbolic link to
    // its slave side is made there (replacing an old link, never a file) and
    // removed again when the port goes.
    static std::unique_ptr<SimPort> openPseudoTerminal(const std::string& linkPath,
                                                       std::string& error);
    // A real device, raw, at the given rate (any integer rate on Linux).
    static std::unique_ptr<SimPort> openDevice(const std::string& path, std::int64_t baud,
                                               std::string& error);

    [[nodiscard]] int fd() const { return m_fd; }
    // The path the program opens: the pseudo-terminal's slave side or the device.
    [[nodiscard]] const std::string& path() const { return m_path; }
    // A device can go away; a pseudo-terminal stays as long as we hold it.
    [[nodiscard]] bool isDevice() const { return m_slaveFd < 0; }

private:
    SimPort() = default;

    int m_fd = -1;
    // Our own handle on the slave side: while it is open the master never
    // sees a hang-up when the program closes the port, and bytes sent meanwhile
    // wait in the line as on a real device.
    int m_slaveFd = -1;
    std::string m_path;
    std::string m_linkPath;
};

} // namespace torvex::sim
