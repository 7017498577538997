#pragma once
// Where SETSAVE.INI lives. An installed program (one in a system folder, or
// one its package marked as installed) keeps it in the user's configuration
// folder, whoever runs it: a settings file written beside /usr/bin/torvex by
// `sudo torvex` would be every user's file and nobody's to save. A portable
// copy in a folder of its own keeps its settings beside itself.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace torvex {

inline constexpr char kSettingsFileName[] = "SETSAVE.INI";

// The file the package installs at <prefix>/share/torvex/ to say that the
// program in <prefix>/bin is an installed one.
inline constexpr char kInstalledMarkerName[] = "installed";

// An environment variable as a path; nothing when it is unset or empty.
using EnvLookup = std::function<std::optional<std::filesystem::path>(const char* name)>;

[[nodiscard]] std::optional<std::filesystem::path> systemEnvironment(const char* name);

// $XDG_CONFIG_HOME/torvex (a relative value does not count: $HOME/.config/torvex);
// %APPDATA%\Torvex on Windows. Nothing when none of them is set.
[[nodiscard]] std::optional<std::filesystem::path>
userSettingsFolder(const EnvLookup& env = systemEnvironment);

// <programFolder>/../share/torvex/installed.
[[nodiscard]] std::filesystem::path installedMarker(const std::filesystem::path& programFolder);

// Whether the program in `programFolder` is an installed one: the folder is
// one of the system's program folders (/usr/bin, /usr/local/bin, /bin,
// anything under /opt or /snap; Program Files on Windows), or it is a
// <prefix>/bin whose package's marker is there.
[[nodiscard]] bool installedProgram(const std::filesystem::path& programFolder,
                                    const EnvLookup& env = systemEnvironment);

// Where the settings of a program in `programFolder` go, and what the
// operator must be told about it.
struct SettingsPlace {
    enum class Kind {
        Chosen,     // beside a portable copy, or in the user's configuration folder
        TempFolder, // no user folder (no HOME): the user's own folder under the temporary folder
        FreshTempFolder, // that folder is not safe (another user's, a link, writable by
                         // others): a new one, used by this run only
        NotSaved,        // no safe folder at all: nothing is read or saved
    };
    std::filesystem::path file; // empty for NotSaved
    Kind kind = Kind::Chosen;
    std::filesystem::path refused; // the unsafe folder, for FreshTempFolder and NotSaved
    std::string problem;           // why it was refused
};

// The settings file for a program in `programFolder`: in `userFolder` when
// the program is installed, beside it otherwise. An installed program with
// no user folder to go to (no HOME) still keeps nothing beside itself: its
// file is then in a folder of the user's own under the temporary folder,
// torvex-<uid>, which is made 0700 and taken only while nobody else can write
// in it.
[[nodiscard]] SettingsPlace settingsPlace(const std::filesystem::path& programFolder,
                                          const std::optional<std::filesystem::path>& userFolder,
                                          const EnvLookup& env = systemEnvironment);
[[nodiscard]] std::filesystem::path
settingsFileLocation(const std::filesystem::path& programFolder,
                     const std::optional<std::filesystem::path>& userFolder,
                     const EnvLookup& env = systemEnvironment);

// The folder under the temporary folder that settingsPlace() tries first.
[[nodiscard]] std::filesystem::path tempSettingsFolder();

} // namespace torvex
