#pragma once
// The program's own command-line options, answered before any window or
// display is opened: --help and --version print and end. Everything else is
// left to Qt (-platform, -style …).

#include <cstdio>
#include <optional>

namespace torvex {

// The exit code when the command line was answered, nothing when the
// program should start its window.
[[nodiscard]] std::optional<int> answerCommandLine(int argc, const char* const* argv,
                                                   std::FILE* out = stdout);

} // namespace torvex
