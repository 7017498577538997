#pragma once
// The serial devices present on this machine, offered after the fixed entries
// of the port list. Devices come and go, so the list is read again whenever
// it is about to be used.

#include <filesystem>
#include <string>
#include <vector>

namespace torvex {

// Where devices are looked for; tests point them at folders of their own.
struct DeviceFolders {
    std::filesystem::path dev = "/dev";
    std::filesystem::path byId = "/dev/serial/by-id"; // stable names of USB adapters
    std::filesystem::path sysTty = "/sys/class/tty";  // ttySN/type: 0 when no UART answers
};

// USB adapters by their by-id name where they have one (that name survives
// replugging into another socket), then ttyUSB* and ttyACM* without one, then
// the ttyS* ports that have a UART; each group in natural order. Names in
// `known` are left out. Empty on systems without these folders (Windows).
[[nodiscard]] std::vector<std::string> presentSerialDevices(const DeviceFolders& folders,
                                                            const std::vector<std::string>& known);

} // namespace torvex
