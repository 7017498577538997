#pragma once
// The program's start once the application object exists: where its
// settings live, whether this window may save them, the desktop's end
// signals, the notices a start may need, and the event loop.

#include <filesystem>
#include <functional>

namespace torvex {

class TForm1;

// The settings file for the executable that runs, its folder made.
[[nodiscard]] std::filesystem::path programSettingsFile();

// Opens the main window over `settingsFile` and runs the event loop until it
// closes or SIGTERM/SIGHUP ends the program. `started` runs once the window
// is shown. Returns the event loop's exit code.
int runMainWindow(const std::filesystem::path& settingsFile,
                  const std::function<void(TForm1&)>& started = {});

} // namespace torvex
