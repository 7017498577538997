#pragma once
// Reading a whole file from outside the program without ever blocking on it:
// a FIFO, a device or a folder where the file should be is refused at once,
// and so is a file beyond a size limit, before its bytes are read.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace torvex {

struct FileRead {
    enum class Outcome {
        Read,       // `bytes` holds the whole file
        Missing,    // nothing is there (or a dangling link)
        Unreadable, // something is there that cannot be read: `reason` says why
        TooLarge,   // a regular file beyond the limit: `reason` says how large
    };
    Outcome outcome = Outcome::Missing;
    std::string bytes;
    std::string reason; // the system's words, e.g. "Permission denied"
};

// The whole file, read with one buffer of its size.
[[nodiscard]] FileRead readWholeFile(const std::filesystem::path& file, std::uintmax_t sizeLimit);

// The system's words for an error number.
[[nodiscard]] std::string systemReason(int error);

// The system's words for an error code, as UTF-8 on one line. Windows words
// its own errors in the user's language and ANSI code page, ending in a line
// break; they are taken in UTF-16 and converted here.
[[nodiscard]] std::string errorText(const std::error_code& error);

} // namespace torvex
