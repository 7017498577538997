#pragma once
// The custom frame's telemetry as a firmware would print it, for a receiver
// that reads text lines: the same five values as the binary frame, one line
// a frame, ended by CR LF.
//   names  "sine:707 triangle:-500 count:12 wave:1.94 ms:1250"
//   csv    "707,-500,12,1.94,1250", after the header line kTextHeader, which
//          is repeated once a second so that a receiver that starts late
//          still learns the names
//   mixed  the named lines instead of the custom frames, between the
//          binary flight, RC and debug frames

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/sim/flight_model.h"

namespace torvex::sim {

enum class TextMode { Off, Names, Csv, Mixed };

inline constexpr std::string_view kTextHeader = "sine,triangle,count,wave,ms";

[[nodiscard]] std::optional<TextMode> parseTextMode(std::string_view text);

// The printed line of the custom frame that would be sent at `t` with counter `number`.
[[nodiscard]] Frame telemetryLine(TextMode mode, double t, std::uint16_t number);

[[nodiscard]] inline Frame headerLine() {
    Frame line(kTextHeader.begin(), kTextHeader.end());
    line.push_back('\r');
    line.push_back('\n');
    return line;
}

} // namespace torvex::sim
