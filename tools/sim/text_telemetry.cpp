/*
 * Prints the demo frame's values as one text line, by building the binary frame and decoding it
 * again.
 */
#include "tools/sim/text_telemetry.h"

#include <algorithm>
#include <cstdio>

#include "link/frames.h"
#include "tools/sim/demo_layout.h"

namespace torvex::sim {

std::optional<TextMode> parseTextMode(std::string_view text) {
    if (text == "names")
        return TextMode::Names;
    if (text == "csv")
        return TextMode::Csv;
    if (text == "mixed")
        return TextMode::Mixed;
    return std::nullopt;
}

Frame telemetryLine(TextMode mode, double t, std::uint16_t number) {
    // The values the receiver would decode from the binary frame, so both
    // forms plot the same curves.
    const Frame frame = FlightModel::customFrame(t, number);
    double values[kDemoItemTypes.size()];
    // The items start three bytes into the frame and lie back to back, so each step forward is the
    // width of the item just read.
    const std::uint8_t* item = frame.data() + 3;
    for (std::size_t i = 0; i < kDemoItemTypes.size(); ++i) {
        values[i] = itemValue(kDemoItemTypes[i], item);
        item += itemWidth(kDemoItemTypes[i]);
    }
    char text[160];
    // Any mode but Csv gets the named form. The decoded values are all doubles, so %.0f prints the
    // whole numbers without a decimal point, while the wave keeps six significant digits.
    const char* format = mode == TextMode::Csv ? "%.0f,%.0f,%.0f,%.6g,%.0f\r\n"
                                               : "sine:%.0f triangle:%.0f count:%.0f wave:%.6g "
                                                 "ms:%.0f\r\n";
    const int n = std::snprintf(text, sizeof text, format, values[0], values[1], values[2],
                                values[3], values[4]);
    return Frame(text, text + std::max(n, 0));
}

} // namespace torvex::sim
