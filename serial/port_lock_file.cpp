/*
 * Tells whether a device's lock file was left behind by a process that has ended. staleLockFile
 * takes the first folder that holds a file of the right name, reads the process number from it and
 * asks the system about that process; later folders are not searched. Where the number cannot be
 * read or the process may still run, the lock is not called stale.
 */
#include "serial/port_lock_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <cerrno>
#include <signal.h>
#endif

namespace torvex {

namespace fs = std::filesystem;

namespace {

// The first number in the file: "  1234\n" (UUCP) or "1234\napp\nhost\n".
std::optional<long> lockPid(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text(64, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cut to what was really read; a file that would not open leaves an empty text and so no pid.
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    long pid = 0;
    std::size_t digits = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, ++digits)
        pid = pid * 10 + (text[at] - '0');
    // Zero must not get through: kill takes it as the caller's own process group, which would look
    // like a running process.
    if (digits == 0 || digits > 9 || pid <= 0)
        return std::nullopt;
    return pid;
}

// Signal 0 delivers nothing and only tests for the process; ESRCH is the one error that means it
// is gone.
bool processRunning(long pid) {
#ifdef _WIN32
    (void)pid;
    // Every process counts as running here, so no lock is reported as stale on Windows.
    return true;
#else
    // EPERM: it runs, as another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}

} // namespace

std::vector<fs::path> lockFileFolders() {
    return {"/var/lock", "/etc/locks", "/var/spool/locks",  "/var/spool/uucp",
            "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock"};
}

std::string lockFileName(const std::string& devicePath) {
    std::string name = devicePath.starts_with("/dev/") ? devicePath.substr(5) : devicePath;
    std::replace(name.begin(), name.end(), '/', '_');
    return "LCK.." + name;
}

std::optional<StaleLockFile> staleLockFile(const std::string& devicePath,
                                           const std::vector<fs::path>& folders) {
    const std::string name = lockFileName(devicePath);
    for (const fs::path& folder : folders) {
        const fs::path file = folder / name;
        std::error_code error;
        // With the error code, a folder that is missing or cannot be searched is passed over
        // instead of throwing.
        if (!fs::is_regular_file(file, error))
            continue;
        const auto pid = lockPid(file);
        if (pid && !processRunning(*pid))
            return StaleLockFile{file, *pid};
        return std::nullopt; // the lock that counts is held, or says nothing
    }
    return std::nullopt;
}

std::string staleLockAdvice(const StaleLockFile& lock) {
    const std::string path = lock.path.string();
    return path + " 是已结束的进程 " + std::to_string(lock.pid) +
           " 留下的锁文件，串口因此看似被占用，其实没有程序在用它。" +
           "请以 root 删除它：sudo rm " + path;
}

} // namespace torvex
