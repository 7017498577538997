#pragma once
// The UUCP-style lock files (LCK..ttyUSB0 in /var/lock) with which programs
// on Linux claim a serial device. One left behind by a program that has
// ended keeps the device looking busy for everyone who cannot remove it (a
// root program's lock, for any other user); telling that apart lets the
// operator be told what to do instead of "in use".

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torvex {

struct StaleLockFile {
    std::filesystem::path path;
    long pid = 0; // the process named in the file, no longer running
};

// The folders lock files are looked for in, in the serial library's order.
[[nodiscard]] std::vector<std::filesystem::path> lockFileFolders();

// The lock file's name for a device path: "/dev/ttyUSB0" → "LCK..ttyUSB0",
// "/dev/pts/3" → "LCK..pts_3", any other path with its slashes made "_".
[[nodiscard]] std::string lockFileName(const std::string& devicePath);

// The lock file of `devicePath` in `folders` whose process has ended;
// nothing when there is none, or its process still runs, or it names none.
[[nodiscard]] std::optional<StaleLockFile>
staleLockFile(const std::string& devicePath,
              const std::vector<std::filesystem::path>& folders = lockFileFolders());

// What status panel 5's tooltip says about it.
[[nodiscard]] std::string staleLockAdvice(const StaleLockFile& lock);

} // namespace torvex
