#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "link/rx_switches.h"
#include "link/shared_state.h"

namespace torvex {

struct ReplayOptions {
    std::string capture; // a file, or "-" for standard input
    std::optional<std::string> settings;
    std::size_t batch = 2000;
    bool recordedBatches = false; // --batch recorded: a capture's own batches are the ticks
    std::optional<std::string> csv;
    std::vector<std::string> assignments; // NAME=VALUE, applied in order after the settings
    // Publishing to an MQTT broker as a station does.
    std::optional<std::string> mqtt;      // --mqtt URL
    std::string station;                  // --station NAME
    double speed = 1.0;                   // --speed F: 1 the recorded pace, 0 as fast as it goes
    std::string mqttUser;                 // --mqtt-user NAME; the password from TORVEX_MQTT_PASSWORD
    std::string mqttCaFile;               // --mqtt-ca FILE
    bool mqttNoVerify = false;            // --mqtt-no-verify
    bool help = false;                    // --help, -h: the usage, and nothing else is done
    bool version = false;                 // --version, -v
};

// Reads the command line; returns the reason on failure.
[[nodiscard]] std::optional<std::string> parseReplayOptions(int argc, char** argv,
                                                            ReplayOptions& options);

// Applies one NAME=VALUE to the switches or tables; returns the reason on failure.
[[nodiscard]] std::optional<std::string> applyAssignment(const std::string& assignment,
                                                         LinkState& state, RxSwitches& switches);

inline constexpr const char* kReplayUsage =
    "usage: torvex-replay [--settings FILE] [--batch N|recorded] [--csv FILE] "
    "[--set NAME=VALUE]... [--mqtt URL --station NAME [--speed F]] CAPTURE";

// What --help prints after the usage line.
inline constexpr const char* kReplayHelp =
    "Decodes a capture recorded by torvex (F7), or a raw dump of received bytes\n"
    "(\"-\" reads standard input), tick by tick as the program's receive pipeline\n"
    "does, and prints what came out as JSON.\n"
    "  --settings FILE    frames, channels, sum check and switches from SETSAVE.INI\n"
    "  --batch N|recorded bytes per tick, or the ticks as they were recorded\n"
    "  --csv FILE         also the wave samples and telemetry as CSV\n"
    "  --set NAME=VALUE   one setting, such as frame.0.enabled=1; text_lines=1 also\n"
    "                     reads the bytes as printed lines of numbers\n"
    "  --mqtt URL         also publish, as a station does, to mqtt://HOST[:PORT]\n"
    "                     or mqtts://HOST[:PORT] (docs/mqtt.md has the topics)\n"
    "  --station NAME     the station name: topics torvex/NAME/...\n"
    "  --speed F          F times the recorded pace (default 1); 0: as fast as it goes\n"
    "  --mqtt-user NAME   log in as NAME, password from $TORVEX_MQTT_PASSWORD\n"
    "  --mqtt-ca FILE     the CA that signs the broker's certificate (mqtts)\n"
    "  --mqtt-no-verify   do not check the broker's certificate (unsafe)\n"
    "  -h, --help         print this text and end\n"
    "  -v, --version      print the version and end\n";

} // namespace torvex
