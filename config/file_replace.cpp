#include "config/file_replace.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace torvex {

namespace fs = std::filesystem;

namespace {

fs::path temporaryBeside(const fs::path& target) {
    std::random_device random;
    const auto tag = (static_cast<unsigned long long>(random()) << 32) ^ random();
    fs::path name = target.filename();
    name += ".tmp" + std::to_string(tag);
    return target.parent_path() / name;
}

#ifdef _WIN32

// Exclusive create, and the data on disk before the rename makes it visible.
bool writeNewFile(const fs::path& file, std::string_view bytes) {
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    while (ok && !bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        ok = WriteFile(handle, bytes.data(), chunk, &written, nullptr) && written > 0;
        if (ok)
            bytes.remove_prefix(written);
    }
    ok = ok && FlushFileBuffers(handle);
    ok = CloseHandle(handle) && ok;
    return ok;
}

bool renameOver(const fs::path& from, const fs::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The read-only attribute shows as a file without write permission.
bool mayWrite(const fs::path&, fs::perms perms) {
    return (perms & fs::perms::owner_write) != fs::perms::none;
}

#else

// Exclusive create, and the data on disk before the rename makes it visible.
bool writeNewFile(const fs::path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    while (ok && !bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok)
            bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool renameOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return !error;
}

// A file without any write permission is one that somebody pinned; the
// administrator, whom access() lets write anything, respects that too.
bool mayWrite(const fs::path& file, fs::perms perms) {
    constexpr fs::perms anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (perms & anyWrite) != fs::perms::none && ::access(file.c_str(), W_OK) == 0;
}

#endif

} // namespace

std::optional<std::string> readFileBytes(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool replaceFileContents(const fs::path& target, std::string_view bytes) {
    std::error_code error;
    // A rename needs only the folder's permission: a file the operator may not
    // write must be refused here, or it would be replaced all the same.
    const fs::file_status old = fs::status(target, error);
    const bool exists = fs::exists(old);
    if (exists && !mayWrite(target, old.permissions()))
        return false;
    const fs::path temporary = temporaryBeside(target);
    if (!writeNewFile(temporary, bytes)) {
        fs::remove(temporary, error);
        return false;
    }
    // The new file keeps the old one's permissions (a private 0600 stays private).
    if (exists)
        fs::permissions(temporary, old.permissions(), error);
    if (!renameOver(temporary, target)) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace torvex
