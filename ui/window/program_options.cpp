/*
 * Walks the arguments from left to right and answers the first one that is a help or version
 * option, printing to the given stream and returning 0. When none matches, nothing is printed and
 * the empty result lets the start go on.
 */
#include "ui/window/program_options.h"

#include <string_view>

namespace torvex {

namespace {

constexpr char kUsage[] =
    "usage: torvex [--help] [--version] [Qt options, such as -platform wayland]\n"
    "Ground station for a small quadcopter flight controller on a serial link:\n"
    "a serial terminal with six send slots, a decoder of the controller's\n"
    "frames, a live twenty-channel waveform and the flight instruments.\n"
    "\n"
    "  -h, --help     print this text and end\n"
    "  -v, --version  print the version and end\n"
    "\n"
#ifdef _WIN32
    "Settings: an installed program (in Program Files) keeps them in\n"
    "%APPDATA%\\Torvex\\SETSAVE.INI, a copy in a folder of its own beside itself.\n";
#else
    "Settings: an installed program keeps them in $XDG_CONFIG_HOME/torvex/SETSAVE.INI\n"
    "(~/.config/torvex/SETSAVE.INI), a copy in a folder of its own beside itself.\n"
    "The serial port needs membership of the dialout group, not root.\n";
#endif

} // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv, std::FILE* out) {
    // argv[0] is the program's own name, so the search starts at 1.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The whole argument must match. The first match ends the search: "-v -h" prints the
        // version only.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, out);
            return 0;
        }
        if (arg == "--version" || arg == "-v") {
            std::fprintf(out, "torvex %s\n", TORVEX_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace torvex
