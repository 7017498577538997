/*
 * Looks up and rewrites password lines on disk, holding none of them in memory between calls. Both
 * find() and store() read the old file only once privateToOwner() accepts it. store() then
 * rebuilds the whole text without the entry being changed, writes it to a neighbouring file and
 * renames that into place, so a failure before the rename leaves the old file as it was.
 */
#include "mqtt/password_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace torvex {

namespace {

std::string keyOf(const std::string& broker, const std::string& user) {
    return broker + " " + user;
}

// A file that cannot be opened gives no lines, the same as an empty one.
std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Mode 0600 passes and 0640 does not; a missing file fails too, so the first store() starts from
// empty text.
bool privateToOwner(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    return (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 && info.st_uid == ::getuid();
}

} // namespace

std::optional<std::string> PasswordFile::find(const std::string& broker, const std::string& user) const {
    if (!privateToOwner(m_path))
        return std::nullopt;
    // The closing tab makes the match exact: without it user "ann" would also match the line of
    // "anna".
    const std::string key = keyOf(broker, user) + "\t";
    for (const std::string& line : readLines(m_path))
        if (line.compare(0, key.size(), key) == 0)
            return line.substr(key.size());
    return std::nullopt;
}

bool PasswordFile::store(const std::string& broker, const std::string& user,
                         const std::string& password, std::string* error) const {
    const auto fail = [&](const char* what) {
        if (error)
            *error = std::string(what) + ": " + std::strerror(errno);
        return false;
    };
    // A line break would let a password forge another line.
    if (password.find_first_of("\r\n") != std::string::npos ||
        broker.find_first_of(" \t\r\n") != std::string::npos ||
        user.find_first_of("\t\r\n") != std::string::npos) {
        // No system call has failed here, so errno is set by hand for the text that fail()
        // appends.
        errno = EINVAL;
        return fail("a password or user name with a line break cannot be kept");
    }
    const std::string key = keyOf(broker, user) + "\t";
    std::string text;
    if (privateToOwner(m_path))
        for (const std::string& line : readLines(m_path))
            if (line.compare(0, key.size(), key) != 0)
                text += line + "\n";
    if (!password.empty())
        text += key + password + "\n";

    const std::filesystem::path temporary = m_path.string() + ".new";
    ::unlink(temporary.c_str());
    // O_EXCL refuses a name that already exists, so the passwords go into a file created by this
    // call.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail("cannot create the password file");
    ::fchmod(fd, 0600); // whatever the umask says
    // A short write counts as a failure, or a cut-off file would replace the whole one.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return fail("cannot write the password file");
    }
    if (::rename(temporary.c_str(), m_path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return fail("cannot replace the password file");
    }
    return true;
}

} // namespace torvex
