/*
 * Reads a file in one of two ways, chosen by platform at compile time, behind one public function.
 * Both refuse by type first, then by size, and only then allocate a buffer and read, cutting it to
 * the bytes that really came. Each refusal goes back as a FileRead with its reason: systemReason()
 * words C error numbers, errorText() words error codes.
 */
#include "config/file_read.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace torvex {

namespace fs = std::filesystem;

std::string systemReason(int error) {
    return std::generic_category().message(error);
}

std::string errorText(const std::error_code& error) {
#ifdef _WIN32
    // Only this category carries Windows error numbers; codes of other categories take the plain
    // message() below.
    if (error.category() == std::system_category()) {
        wchar_t* text = nullptr;
        // The system allocates the text and stores its address through the cast pointer, so it
        // must go back to LocalFree(). On failure the length is 0 and the pointer stays null,
        // which LocalFree() accepts.
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, static_cast<DWORD>(error.value()), 0,
                           reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::wstring wide(text != nullptr ? text : L"", length);
        LocalFree(text);
        while (!wide.empty() &&
               (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
            wide.pop_back();
        // Falls back to the number, so that an unknown error still gives a reason that is not
        // empty.
        if (wide.empty())
            return "system error " + std::to_string(error.value());
        const int n = static_cast<int>(wide.size());
        // The first call only measures the UTF-8 size and the second fills the buffer. The length
        // is passed in, so no terminating zero is counted.
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
        std::string out(static_cast<std::size_t>(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, out.data(), bytes, nullptr, nullptr);
        return out;
    }
#endif
    return error.message();
}

namespace {

FileRead unreadable(std::string reason) {
    return {FileRead::Outcome::Unreadable, {}, std::move(reason)};
}

FileRead tooLarge(std::uintmax_t size, std::uintmax_t limit) {
    const auto megabytes = [](std::uintmax_t bytes) {
        // Rounds up, so that a file just over the limit does not show the same number as the
        // limit: 1048577 bytes against 1048576 read as "2 MB, more than the 1 MB".
        return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
    };
    return {FileRead::Outcome::TooLarge,
            {},
            "the file is " + megabytes(size) + ", more than the " + megabytes(limit) +
                " a settings file may have"};
}

#ifdef _WIN32

FileRead readOpenFile(const fs::path& file, std::uintmax_t sizeLimit) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status))
        return {};
    // In the words the C library and Linux use for it.
    if (fs::is_directory(status))
        return unreadable(systemReason(EISDIR));
    if (!fs::is_regular_file(status))
        return unreadable("not a regular file");
    const std::uintmax_t size = fs::file_size(file, error);
    if (error)
        return unreadable(errorText(error));
    if (size > sizeLimit)
        return tooLarge(size, sizeLimit);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return unreadable(systemReason(errno));
    FileRead read{FileRead::Outcome::Read, std::string(size, '\0'), {}};
    in.read(read.bytes.data(), static_cast<std::streamsize>(size));
    // Fewer bytes than asked for set the stream's eof and fail bits but not its bad bit, so a file
    // that has become shorter is returned at its new length.
    read.bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return unreadable("the file could not be read whole");
    return read;
}

#else

// What a file that is no regular file is, in a few words.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return systemReason(EISDIR);
    if (S_ISFIFO(mode))
        return "a named pipe (FIFO), not a regular file";
    if (S_ISSOCK(mode))
        return "a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a regular file";
    return "not a regular file";
}

FileRead readOpenFile(const fs::path& file, std::uintmax_t sizeLimit) {
    // O_NONBLOCK: opening a FIFO that nobody writes returns at once instead of
    // waiting for a writer; the type check then refuses it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // Only this error means Missing, the default outcome. Others, such as a folder that may
        // not be searched, are reported with their reason, so the caller does not take the file
        // for absent.
        if (error == ENOENT)
            return {};
        return unreadable(systemReason(error));
    }
    // Closes the descriptor on every return below, the refusals included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks the open descriptor and not the path, so the type and size belong to the very file that
    // is read, even if the name is given to another one meanwhile.
    if (::fstat(fd, &info) != 0)
        return unreadable(systemReason(errno));
    if (!S_ISREG(info.st_mode))
        return unreadable(kindOf(info.st_mode));
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > sizeLimit)
        return tooLarge(size, sizeLimit);

    // The buffer keeps the size checked above, so a file that grows during the read cannot push
    // the result past the limit.
    FileRead read{FileRead::Outcome::Read, std::string(static_cast<std::size_t>(size), '\0'), {}};
    std::size_t done = 0;
    while (done < read.bytes.size()) {
        // One call may give less than asked for, so the loop goes on from `done`: 10000 bytes may
        // come as 4096, 4096 and 1808.
        const ssize_t n = ::read(fd, read.bytes.data() + done, read.bytes.size() - done);
        // A signal came before any byte was read; nothing is lost by asking again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return unreadable(systemReason(errno));
        if (n == 0)
            break; // the file shrank while it was read
        done += static_cast<std::size_t>(n);
    }
    read.bytes.resize(done);
    return read;
}

#endif

} // namespace

// The limit itself is still allowed: a file of exactly `sizeLimit` bytes is read, one byte more is
// TooLarge.
FileRead readWholeFile(const fs::path& file, std::uintmax_t sizeLimit) {
    return readOpenFile(file, sizeLimit);
}

} // namespace torvex
