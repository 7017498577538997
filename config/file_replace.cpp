#include "config/file_replace.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <random>

#include "config/file_read.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace torvex {

namespace fs = std::filesystem;

namespace {

// "SETSAVE.INI.tmp<pid>.<random>": the process that writes it is part of the
// name, so the next start can tell a killed save's file from a running one's.
constexpr std::string_view kTemporaryMark = ".tmp";

long long currentProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return ::getpid();
#endif
}

fs::path temporaryBeside(const fs::path& target) {
    std::random_device random;
    const auto tag = (static_cast<unsigned long long>(random()) << 32) ^ random();
    fs::path name = target.filename();
    name += std::string(kTemporaryMark) + std::to_string(currentProcessId()) + "." +
            std::to_string(tag);
    return target.parent_path() / name;
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

#ifdef _WIN32

bool processIsGone(long long pid) {
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return !running;
}

std::string lastErrorText() {
    return errorText(std::error_code(static_cast<int>(GetLastError()), std::system_category()));
}

// Exclusive create, and the data on disk before the rename makes it visible.
std::string writeNewFile(const fs::path& file, std::string_view bytes, const fs::path&) {
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return lastErrorText();
    std::string reason;
    while (reason.empty() && !bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (WriteFile(handle, bytes.data(), chunk, &written, nullptr) && written > 0)
            bytes.remove_prefix(written);
        else
            reason = lastErrorText();
    }
    if (reason.empty() && !FlushFileBuffers(handle))
        reason = lastErrorText();
    if (!CloseHandle(handle) && reason.empty())
        reason = lastErrorText();
    return reason;
}

std::string renameOver(const fs::path& from, const fs::path& to) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return lastErrorText();
}

// The read-only attribute shows as a file without write permission.
std::string mayWrite(const fs::path&, fs::perms perms) {
    if ((perms & fs::perms::owner_write) == fs::perms::none)
        return "the file is read-only";
    return {};
}

#else

bool processIsGone(long long pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The mode a new file gets from the process's umask.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Exclusive create, private (0600) while it is written; then the target's
// owner, group and mode (or the mode a new file gets), and the data on disk
// before the rename makes it visible.
std::string writeNewFile(const fs::path& file, std::string_view bytes, const fs::path& target) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemReason(errno);
    std::string reason;
    while (reason.empty() && !bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            reason = systemReason(written < 0 ? errno : ENOSPC);
        else
            bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    struct stat old {};
    struct stat created {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    const bool otherOwner = replacing && ::fstat(fd, &created) == 0 &&
                            (created.st_uid != old.st_uid || created.st_gid != old.st_gid);
    if (reason.empty() && otherOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        reason = "its owner and group (" + std::to_string(old.st_uid) + ":" +
                 std::to_string(old.st_gid) + ") could not be kept: " + systemReason(errno);
    const mode_t mode = replacing ? old.st_mode & 07777 : newFileMode();
    if (reason.empty() && ::fchmod(fd, mode) != 0)
        reason = systemReason(errno);
    if (reason.empty() && ::fsync(fd) != 0)
        reason = systemReason(errno);
    if (::close(fd) != 0 && reason.empty())
        reason = systemReason(errno);
    return reason;
}

std::string renameOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return error ? errorText(error) : std::string();
}

// A file without any write permission is one that somebody pinned; the
// administrator, whom access() lets write anything, respects that too.
std::string mayWrite(const fs::path& file, fs::perms perms) {
    constexpr fs::perms anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((perms & anyWrite) == fs::perms::none)
        return "the file is read-only";
    if (::access(file.c_str(), W_OK) != 0)
        return systemReason(errno);
    return {};
}

#endif

// The process id in a temporary file's name, -1 when the name is not one of
// ours. Names without a process (".tmp" and digits) are an older version's,
// whose saves take milliseconds: 0, gone.
long long temporaryOwner(std::string_view name, std::string_view targetName) {
    if (!name.starts_with(targetName))
        return -1;
    name.remove_prefix(targetName.size());
    if (!name.starts_with(kTemporaryMark))
        return -1;
    name.remove_prefix(kTemporaryMark.size());
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return allDigits(name) ? 0 : -1;
    const std::string_view pid = name.substr(0, dot);
    if (!allDigits(pid) || !allDigits(name.substr(dot + 1)))
        return -1;
    long long value = -1;
    std::from_chars(pid.data(), pid.data() + pid.size(), value);
    return value;
}

} // namespace

std::string replaceFileContents(const fs::path& target, std::string_view bytes) {
    std::error_code error;
    // A rename needs only the folder's permission: a file the operator may not
    // write must be refused here, or it would be replaced all the same.
    const fs::file_status old = fs::status(target, error);
    if (fs::exists(old))
        if (std::string reason = mayWrite(target, old.permissions()); !reason.empty())
            return reason;
    const fs::path temporary = temporaryBeside(target);
    std::string reason = writeNewFile(temporary, bytes, target);
    if (reason.empty())
        reason = renameOver(temporary, target);
    if (!reason.empty())
        fs::remove(temporary, error);
    return reason;
}

void removeStaleTemporaries(const fs::path& target) {
    std::error_code error;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string targetName = target.filename().string();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const long long owner = temporaryOwner(it->path().filename().string(), targetName);
        if (owner < 0 || owner == currentProcessId() || (owner > 0 && !processIsGone(owner)))
            continue;
        std::error_code ignored;
        if (fs::is_regular_file(it->symlink_status(ignored)))
            fs::remove(it->path(), ignored);
    }
}

} // namespace torvex
