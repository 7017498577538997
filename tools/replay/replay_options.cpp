/*
 * Turns the replay tool's command line into a ReplayOptions and applies single NAME=VALUE settings
 * to switches and tables. parseReplayOptions only collects the --set texts unread; applyAssignment
 * takes one at a time and tries it as an on/off switch, then as datashow_channel, then as a dotted
 * frame or channel entry. Both return nullopt on success and a printable reason otherwise; options
 * may be partly filled by then, so they count only after nullopt.
 */
#include "tools/replay/replay_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>

#include "link/frames.h"

namespace torvex {

namespace {

// The whole text must be the number: "12x", " 12", "+12" and an empty text fail, as does a value
// too large for T.
template <typename T> bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseFlag(std::string_view text, bool& out) {
    if (text == "0" || text == "1") {
        out = text == "1";
        return true;
    }
    return false;
}

// "frame.3.item.12" → {"frame", "3", "item", "12"}
std::vector<std::string_view> splitDots(std::string_view name) {
    // The parts are views into name, so its text must outlive them. Even an empty name gives one
    // part, which lets callers read parts[0] unchecked.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find('.', start);
        parts.push_back(name.substr(start, dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

bool parseIndex(std::string_view text, int limit, int& out) {
    return parseNumber(text, out) && out >= 0 && out < limit;
}

// A first word or index that does not fit ends as "unknown name"; once the frame or channel is
// found, anything else wrong is "bad value or name". The tables are written only after the value
// has passed its check.
std::optional<std::string> applyTableAssignment(const std::vector<std::string_view>& parts,
                                                std::string_view value, LinkState& state) {
    int index = 0;
    if (parts[0] == "frame" && parts.size() >= 3 &&
        parseIndex(parts[1], kCustomFrameCount, index)) {
        FrameDef& def = state.frames[index];
        bool flag = false;
        if (parts.size() == 3 && parts[2] == "enabled" && parseFlag(value, flag)) {
            def.Enabled = flag;
            return std::nullopt;
        }
        if (parts.size() == 3 && parts[2] == "shown" && parseFlag(value, flag)) {
            def.Shown = flag;
            return std::nullopt;
        }
        int item = 0;
        int type = 0;
        // frame.0.item.2=-1 gives index 0, item 2 and type -1, the lowest accepted; kItemTypeCount
        // itself is refused.
        if (parts.size() == 4 && parts[2] == "item" && parseIndex(parts[3], kItemsPerFrame, item) &&
            parseNumber(value, type) && type >= -1 && type < kItemTypeCount) {
            def.ItemType[static_cast<std::size_t>(item)] = type;
            return std::nullopt;
        }
        return "bad value or name";
    }
    if (parts[0] == "channel" && parts.size() == 3 && parseIndex(parts[1], kChannelCount, index)) {
        Channel& channel = state.channels[index];
        int number = 0;
        if (parts[2] == "frame" && parseIndex(value, kCustomFrameCount, number)) {
            channel.SourceFrame = number;
            return std::nullopt;
        }
        if (parts[2] == "item" && parseIndex(value, kItemsPerFrame, number)) {
            channel.SourceItem = number;
            return std::nullopt;
        }
        if (parts[2] == "scale") {
            char* end = nullptr;
            // strtod needs a terminated string, which a view does not promise, hence the copy. The
            // checks refuse "2x", "inf", "nan", 0 and negative scales.
            const std::string text(value);
            const double scale = std::strtod(text.c_str(), &end);
            if (!text.empty() && *end == '\0' && std::isfinite(scale) && scale > 0) {
                channel.Scale = static_cast<float>(scale);
                return std::nullopt;
            }
        }
        return "bad value or name";
    }
    return "unknown name";
}

} // namespace

std::optional<std::string> applyAssignment(const std::string& assignment, LinkState& state,
                                           RxSwitches& switches) {
    // Only the first '=' splits, so later ones belong to the value.
    const std::size_t eq = assignment.find('=');
    if (eq == std::string::npos)
        return "--set " + assignment + ": expected NAME=VALUE";
    const std::string_view name(assignment.data(), eq);
    const std::string_view value(assignment.data() + eq + 1, assignment.size() - eq - 1);

    // Points at the caller's own switches, so parseFlag writes straight into them and the map has
    // to be built for each call.
    const std::map<std::string_view, bool*> flags = {
        {"swc_rxtx1", &switches.basicEcho},
        {"swc_rx2", &switches.advancedReceive},
        {"swc_rxshow", &switches.frameTraces},
        {"swc_datashow", &switches.dataShow},
        {"swc_fixframeshow", &switches.fixedFrameTraces},
        {"swc_waveshow", &switches.waveShow},
        {"swc_flywaveshow", &switches.flightWaveShow},
        {"swc_datasumcheck", &switches.sumCheck},
        {"rdb_commrx1chr", &switches.charMode},
        {"advanced_page", &switches.advancedPageShown},
        {"text_lines", &switches.textLines},
    };
    std::optional<std::string> problem;
    if (const auto it = flags.find(name); it != flags.end()) {
        if (!parseFlag(value, *it->second))
            problem = "expected 0 or 1";
    } else if (name == "datashow_channel") {
        if (!parseIndex(value, kChannelCount, switches.dataShowChannel))
            problem = "expected a channel 0 … 19";
    } else {
        problem = applyTableAssignment(splitDots(name), value, state);
    }
    if (problem)
        return "--set " + assignment + ": " + *problem;
    return std::nullopt;
}

// An option takes the next argument as its value whatever it looks like, so "--csv --help" names a
// file. Repeating an option overwrites its value, except for --set, which adds up.
std::optional<std::string> parseReplayOptions(int argc, char** argv, ReplayOptions& options) {
    bool haveCapture = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Ends the walk without asking for a capture, so the caller must look at help and version
        // before the other fields.
        if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "-v") {
            (arg == "--help" || arg == "-h" ? options.help : options.version) = true;
            return std::nullopt;
        }
        if (arg == "--settings" && hasValue) {
            options.settings = argv[++i];
        } else if (arg == "--batch" && hasValue) {
            // The last --batch wins: a number after "recorded" turns recordedBatches off again.
            const std::string_view text = argv[++i];
            options.recordedBatches = text == "recorded";
            if (!options.recordedBatches &&
                (!parseNumber(text, options.batch) || options.batch == 0))
                return "--batch " + std::string(text) +
                       ": expected a positive whole number or \"recorded\"";
        } else if (arg == "--csv" && hasValue) {
            options.csv = argv[++i];
        } else if (arg == "--set" && hasValue) {
            options.assignments.emplace_back(argv[++i]);
        } else if (arg == "--mqtt" && hasValue) {
            options.mqtt = argv[++i];
        } else if (arg == "--station" && hasValue) {
            options.station = argv[++i];
        } else if (arg == "--speed" && hasValue) {
            const std::string text = argv[++i];
            char* end = nullptr;
            options.speed = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !std::isfinite(options.speed) || options.speed < 0)
                return "--speed " + text + ": expected a number 0 or above";
        } else if (arg == "--mqtt-user" && hasValue) {
            options.mqttUser = argv[++i];
        } else if (arg == "--mqtt-ca" && hasValue) {
            options.mqttCaFile = argv[++i];
        } else if (arg == "--mqtt-no-verify") {
            options.mqttNoVerify = true;
        } else if ((arg.starts_with("--") && arg.size() > 2) || haveCapture) {
            // Reached by an unknown option, by one that lacks its value as the last argument, and
            // by a second capture; a first lone "-" goes on to be the capture.
            return std::string(kReplayUsage);
        } else {
            options.capture = arg;
            haveCapture = true;
        }
    }
    if (!haveCapture)
        return std::string(kReplayUsage);
    // True when just one of the two was given; an empty station counts as not given.
    if (options.mqtt.has_value() != !options.station.empty())
        return std::string("--mqtt and --station go together");
    return std::nullopt;
}

} // namespace torvex
