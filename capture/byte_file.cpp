/*
 * Supplies bytes from a descriptor or from memory through one reading interface, where 0 bytes
 * mean the end and an empty optional means a failure. openByteFile and standardInput both wrap a
 * descriptor in a DescriptorFile and differ in whether it is closed at the end. A system error is
 * turned into text at the call that failed, and goes out through `error` when opening and through
 * error() when reading.
 */
#include "capture/byte_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace torvex {

namespace {

// strerror(0) would read like a success, so a failure without a code gets its own text.
std::string systemText(int error) {
    return error != 0 ? std::strerror(error) : "read failed";
}

class DescriptorFile final : public ByteFile {
public:
    DescriptorFile(int fd, bool owned) : m_fd(fd), m_owned(owned) {
#ifdef _WIN32
        struct _stat64 info {};
        if (::_fstat64(fd, &info) == 0 && (info.st_mode & _S_IFREG))
            m_size = static_cast<std::uint64_t>(info.st_size);
#else
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
            m_size = static_cast<std::uint64_t>(info.st_size);
#endif
    }
    ~DescriptorFile() override {
        if (m_owned)
#ifdef _WIN32
            ::_close(m_fd);
#else
            ::close(m_fd);
#endif
    }
    DescriptorFile(const DescriptorFile&) = delete;
    DescriptorFile& operator=(const DescriptorFile&) = delete;

    std::optional<std::size_t> read(std::uint8_t* buffer, std::size_t count) override {
        // `_read` returns an int, so the count is held to 2^30; a caller that wants more must read
        // again.
        count = std::min<std::size_t>(count, 1 << 30);
        for (;;) {
            errno = 0;
#ifdef _WIN32
            const int n = ::_read(m_fd, buffer, static_cast<unsigned>(count));
#else
            const ssize_t n = ::read(m_fd, buffer, count);
#endif
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno == EINTR)
                continue;
            m_error = systemText(errno);
            return std::nullopt;
        }
    }
    std::uint64_t sizeHint() const override {
        return m_size;
    }
    const std::string& error() const override {
        return m_error;
    }

private:
    int m_fd;
    bool m_owned;
    std::uint64_t m_size = 0;
    std::string m_error;
};

} // namespace

std::unique_ptr<ByteFile> openByteFile(const std::filesystem::path& path, std::string& error) {
    errno = 0;
#ifdef _WIN32
    const int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
#else
    // On Linux a folder can be opened this way too; the failure then shows at the first read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
    if (fd < 0) {
        error = systemText(errno);
        return nullptr;
    }
    return std::make_unique<DescriptorFile>(fd, true);
}

std::unique_ptr<ByteFile> standardInput() {
#ifdef _WIN32
    ::_setmode(0, _O_BINARY);
#endif
    return std::make_unique<DescriptorFile>(0, false);
}

// Ten bytes with a piece of 4 come out as 4, 4, 2 and then 0 for the end. The span shrinks with
// each read, so sizeHint() tells what is left.
std::optional<std::size_t> MemoryByteFile::read(std::uint8_t* buffer, std::size_t count) {
    const std::size_t n = std::min({count, m_piece, m_bytes.size()});
    std::copy_n(m_bytes.begin(), n, buffer);
    m_bytes = m_bytes.subspan(n);
    return n;
}

} // namespace torvex
