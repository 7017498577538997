#pragma once
// Where SETSAVE.INI lives. Next to the executable when a settings file is
// already there or that folder can be written (the portable use: a copy in a
// folder of its own keeps its settings with it); otherwise in the user's
// configuration folder, as an installed program in a system folder needs.

#include <filesystem>
#include <functional>
#include <optional>

namespace torvex {

inline constexpr char kSettingsFileName[] = "SETSAVE.INI";

// An environment variable as a path; nothing when it is unset or empty.
using EnvLookup = std::function<std::optional<std::filesystem::path>(const char* name)>;

[[nodiscard]] std::optional<std::filesystem::path> systemEnvironment(const char* name);

// $XDG_CONFIG_HOME/torvex (a relative value does not count: $HOME/.config/torvex);
// %APPDATA%\Torvex on Windows. Nothing when none of them is set.
[[nodiscard]] std::optional<std::filesystem::path>
userSettingsFolder(const EnvLookup& env = systemEnvironment);

// Whether a new file can be made in `folder`, found out by making one.
[[nodiscard]] bool folderWritable(const std::filesystem::path& folder);

// The settings file for a program in `programFolder`.
[[nodiscard]] std::filesystem::path settingsFileLocation(
    const std::filesystem::path& programFolder,
    const std::optional<std::filesystem::path>& userFolder,
    const std::function<bool(const std::filesystem::path&)>& writable = folderWritable);

} // namespace torvex
