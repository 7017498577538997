#pragma once
// The program's start once the application object exists: where its
// settings live, whether this window may save them, the desktop's end
// signals, the notices a start may need, and the event loop.

#include <filesystem>
#include <functional>

#include "config/settings_location.h"

namespace torvex {

class TForm1;

// Where the settings of the executable that runs go, its folder made.
[[nodiscard]] SettingsPlace programSettingsPlace();

// Opens the main window over `settingsFile` and runs the event loop until it
// closes or SIGTERM/SIGHUP ends the program. `started` runs once the window
// is shown. Returns the event loop's exit code.
int runMainWindow(const std::filesystem::path& settingsFile,
                  const std::function<void(TForm1&)>& started = {});
// The same for a place that may say the settings are kept for this run only,
// or not saved: the window says so.
int runMainWindow(const SettingsPlace& place, const std::function<void(TForm1&)>& started = {});

} // namespace torvex
