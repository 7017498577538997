/*
 * Decides which file holds a program's settings, from the program's folder and the user's
 * configuration folder that the caller passes in. settingsPlace() first asks installedProgram(); a
 * portable copy is settled there, while an installed one falls through user folder, predictable
 * temporary folder and fresh temporary folder until one can be had. Variables come through the
 * EnvLookup argument, so a caller can supply its own, but the temporary folder is asked of the
 * system directly. No result is kept between calls.
 */
#include "config/settings_location.h"

#include "config/private_folder.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace torvex {

namespace fs = std::filesystem;

namespace {

// "/usr/bin/" and "/usr/./bin" are "/usr/bin".
fs::path normalFolder(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    // A trailing slash leaves an empty last element, which would break comparisons by element. The
    // root "/" has no file name either, but also no relative path, so it stays as it is.
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal;
}

// Windows names files without regard to case: "c:\\program files" is
// "C:\\Program Files".
bool sameName(const fs::path& a, const fs::path& b) {
#ifdef _WIN32
    const std::wstring x = a.native();
    const std::wstring y = b.native();
    // The sizes must be compared first: std::equal reads as many characters from y as x has.
    return x.size() == y.size() &&
           std::equal(x.begin(), x.end(), y.begin(),
                      [](wchar_t p, wchar_t q) { return std::towlower(p) == std::towlower(q); });
#else
    return a == b;
#endif
}

// Whether `folder` is `root` or lies below it.
bool within(const fs::path& folder, const fs::path& root) {
    const fs::path f = normalFolder(folder);
    const fs::path r = normalFolder(root);
    auto fi = f.begin();
    // Whole elements are compared, not characters: "/opt/torvex" is within "/opt", "/optional" is
    // not. An empty root would contain every folder, since the loop would compare nothing. Links
    // are not resolved.
    for (auto ri = r.begin(); ri != r.end(); ++ri, ++fi)
        if (fi == f.end() || !sameName(*fi, *ri))
            return false;
    return true;
}

bool systemProgramFolder(const fs::path& folder, [[maybe_unused]] const EnvLookup& env) {
#ifdef _WIN32
    for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"})
        if (const auto root = env(name); root && within(folder, *root))
            return true;
    return false;
#else
    const fs::path f = normalFolder(folder);
    // These match exactly: "/usr/bin/tools" is not a system folder, while anything below /opt or
    // /snap is.
    for (const char* exact : {"/usr/bin", "/usr/local/bin", "/bin", "/usr/games",
                              "/usr/local/games", "/usr/sbin", "/usr/local/sbin", "/sbin"})
        if (f == fs::path(exact))
            return true;
    return within(f, "/opt") || within(f, "/snap");
#endif
}

fs::path temporaryFolder() {
    std::error_code error;
    // With an error code the call does not throw when the temporary folder is unusable.
    fs::path temp = fs::temp_directory_path(error);
    if (error)
        temp = "/tmp";
    return temp;
}

} // namespace

std::optional<fs::path> systemEnvironment(const char* name) {
#ifdef _WIN32
    // The wide form keeps folder names outside the code page.
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = ::_wgetenv(wide.c_str());
#else
    const char* value = std::getenv(name);
#endif
    // An empty HOME taken as a path would give ".config/torvex", relative to whatever the working
    // directory is.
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

fs::path installedMarker(const fs::path& programFolder) {
    return programFolder.parent_path() / "share" / "torvex" / kInstalledMarkerName;
}

fs::path tempSettingsFolder() {
#ifdef _WIN32
    return temporaryFolder() / "Torvex";
#else
    // The user id keeps users who share one temporary folder apart.
    return temporaryFolder() / ("torvex-" + std::to_string(::getuid()));
#endif
}

bool installedProgram(const fs::path& programFolder, const EnvLookup& env) {
    if (systemProgramFolder(programFolder, env))
        return true;
    // The marker speaks for <prefix>/bin only, so no other folder is taken
    // for an installed program because a package lies in its parent.
    if (normalFolder(programFolder).filename() != "bin")
        return false;
    std::error_code error;
    // A marker that is missing or cannot be examined counts as not installed, without an
    // exception.
    return fs::is_regular_file(installedMarker(programFolder), error);
}

SettingsPlace settingsPlace(const fs::path& programFolder, const std::optional<fs::path>& userFolder,
                            const EnvLookup& env) {
    if (!installedProgram(programFolder, env))
        return {programFolder / kSettingsFileName, SettingsPlace::Kind::Chosen, {}, {}};
    if (userFolder)
        return {*userFolder / kSettingsFileName, SettingsPlace::Kind::Chosen, {}, {}};
    // Anyone can make names in the temporary folder: a folder there that
    // somebody else made, or can write in, may hold a link to any file of ours.
    const fs::path predictable = tempSettingsFolder();
    const PrivateFolder own = privateFolder(predictable);
    if (own.folder)
        return {*own.folder / kSettingsFileName, SettingsPlace::Kind::TempFolder, {}, {}};
    // From here on the result reports why the predictable folder was refused, whether or not a
    // fresh one is had.
    const PrivateFolder fresh = freshPrivateFolder(predictable.string() + "-");
    if (fresh.folder)
        return {*fresh.folder / kSettingsFileName, SettingsPlace::Kind::FreshTempFolder,
                predictable, own.problem};
    return {{}, SettingsPlace::Kind::NotSaved, predictable, own.problem};
}

fs::path settingsFileLocation(const fs::path& programFolder,
                              const std::optional<fs::path>& userFolder, const EnvLookup& env) {
    // Each call makes the whole choice again, so one that needs a fresh folder asks for another.
    // The path is empty when nothing can be saved.
    return settingsPlace(programFolder, userFolder, env).file;
}

} // namespace torvex
