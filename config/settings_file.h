#pragma once
// SETSAVE.INI as the window uses it: read once at start, written once at
// close. The file is parsed once; the save writes into what the load read,
// unless the file changed on disk in between.

#include <cstdint>
#include <filesystem>
#include <string>

#include "config/ini_document.h"
#include "config/settings.h"

namespace torvex {

class SettingsFile {
public:
    // A settings file is a few kilobytes; one beyond this is not read, and
    // never replaced.
    static constexpr std::uintmax_t kSizeLimit = 16u << 20;

    explicit SettingsFile(std::filesystem::path file) : m_file(std::move(file)) {}

    // Fills `settings` from the file (defaults for what it lacks) and removes
    // temporary files a killed save left beside it. Returns a notice for the
    // operator when a file is there that could not be read; empty otherwise.
    [[nodiscard]] std::string load(Settings& settings);
    // Writes every key into the file as it was read (other sections, keys and
    // comments stay) and replaces it in one step; on failure the old file is
    // left as it was and the error says why.
    [[nodiscard]] SaveResult save(const Settings& settings);

private:
    // Enough to tell whether the file on disk is still the one read.
    struct Stamp {
        bool present = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written{};
        bool operator==(const Stamp&) const = default;
    };
    [[nodiscard]] static Stamp stampOf(const std::filesystem::path& file);

    std::filesystem::path m_file;
    IniDocument m_document; // the file as read, once the load succeeded
    bool m_read = false;
    Stamp m_stamp;
};

} // namespace torvex
