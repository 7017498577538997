/*
 * Turns a path into a folder that belongs to the user, or into the reason none could be had. On
 * Windows the path is simply created, missing parents included. Elsewhere a named folder is made
 * or, if it exists, examined, and a fresh one comes from mkdtemp.
 */
#include "config/private_folder.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace torvex {

namespace fs = std::filesystem;

#ifdef _WIN32

// The temporary folder is the user's own on Windows (under the profile).
PrivateFolder privateFolder(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error)
        return {std::nullopt, error.message()};
    return {path, {}};
}

PrivateFolder freshPrivateFolder(const fs::path& prefix) {
    return privateFolder(prefix.string() + "0");
}

#else

PrivateFolder privateFolder(const fs::path& path) {
    if (::mkdir(path.c_str(), 0700) == 0)
        return {path, {}};
    // EEXIST is the only failure that goes on: the name is taken, and the checks below judge what
    // holds it.
    if (errno != EEXIST)
        return {std::nullopt, std::strerror(errno)};
    struct stat status {};
    // lstat describes a link itself; stat would follow it, and the link test below could never be
    // true.
    if (::lstat(path.c_str(), &status) != 0)
        return {std::nullopt, std::strerror(errno)};
    if (S_ISLNK(status.st_mode))
        return {std::nullopt, "it is a symbolic link"};
    if (!S_ISDIR(status.st_mode))
        return {std::nullopt, "it is not a folder"};
    if (status.st_uid != ::geteuid())
        return {std::nullopt, "another user owns it"};
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {std::nullopt, "others can write in it"};
    return {path, {}};
}

PrivateFolder freshPrivateFolder(const fs::path& prefix) {
    std::string pattern = prefix.string() + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable, terminated
    // array.
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) // mode 0700, a name that was free
        return {std::nullopt, std::strerror(errno)};
    return {fs::path(name.data()), {}};
}

#endif

} // namespace torvex
