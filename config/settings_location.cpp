#include "config/settings_location.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace torvex {

namespace fs = std::filesystem;

std::optional<fs::path> systemEnvironment(const char* name) {
#ifdef _WIN32
    // The wide form keeps folder names outside the code page.
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = ::_wgetenv(wide.c_str());
#else
    const char* value = std::getenv(name);
#endif
    if (value == nullptr || *value == 0)
        return std::nullopt;
    return fs::path(value);
}

std::optional<fs::path> userSettingsFolder(const EnvLookup& env) {
#ifdef _WIN32
    if (const auto appData = env("APPDATA"))
        return *appData / "Torvex";
    return std::nullopt;
#else
    if (const auto config = env("XDG_CONFIG_HOME"); config && config->is_absolute())
        return *config / "torvex";
    if (const auto home = env("HOME"))
        return *home / ".config" / "torvex";
    return std::nullopt;
#endif
}

bool folderWritable(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return false;
#ifdef _WIN32
    const int pid = ::_getpid();
#else
    const int pid = static_cast<int>(::getpid());
#endif
    // Permission bits do not tell the whole story (read-only mounts, ACLs,
    // an administrator): a file that can be made says it.
    const fs::path probe = folder / (std::string(".torvex-write-test-") + std::to_string(pid));
    bool made = false;
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        made = out.is_open();
    }
    if (made)
        fs::remove(probe, error);
    return made;
}

fs::path settingsFileLocation(const fs::path& programFolder,
                              const std::optional<fs::path>& userFolder,
                              const std::function<bool(const fs::path&)>& writable) {
    const fs::path beside = programFolder / kSettingsFileName;
    std::error_code error;
    if (fs::exists(fs::symlink_status(beside, error)) || !userFolder || writable(programFolder))
        return beside;
    return *userFolder / kSettingsFileName;
}

} // namespace torvex
