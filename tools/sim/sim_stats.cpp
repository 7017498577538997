/*
 * Builds the simulator's summary as one line of JSON by appending to a single string. Commas are
 * placed by hand: each pair brings its own trailing comma, and the pair that closes an object has
 * to be flagged as last or the text stops being valid JSON. The sent and skipped objects go
 * through the same routine with the same flags, so their keys match one for one.
 */
#include "tools/sim/sim_stats.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace torvex::sim {

namespace {

// The name goes in unescaped, so it must hold no quote or backslash. For example, "yaw" with 1500
// appends "yaw":1500 and a comma.
void field(std::string& out, std::string_view name, std::int64_t value, bool last = false) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
    if (!last)
        out += ',';
}

// The kinds in the order of the summary; noise is counted in bytes.
void kinds(std::string& json, const KindCounts& counts, const SendState& send) {
    // The optional kinds sit before the fixed ones, so noise_bytes can close the object whichever
    // modes are on.
    if (send.stepping)
        field(json, "step", counts[kindIndex(FrameKind::Step)]);
    if (send.looping)
        field(json, "loop", counts[kindIndex(FrameKind::Loop)]);
    field(json, "flight", counts[kindIndex(FrameKind::Flight)]);
    field(json, "rc", counts[kindIndex(FrameKind::Rc)]);
    field(json, "debug", counts[kindIndex(FrameKind::Debug)]);
    field(json, "custom", counts[kindIndex(FrameKind::Custom)]);
    field(json, "bad_sum", counts[kindIndex(FrameKind::BadSum)]);
    field(json, "noise_bytes", counts[kindIndex(FrameKind::Noise)], true);
}

} // namespace

std::string statsJson(const SendState& send, const ControlDecoder& in) {
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.3f", send.elapsedS);
    std::string json = "{\"elapsed_s\":";
    json += elapsed;
    json += send.held ? ",\"held\":true" : ",\"held\":false";
    json += ",";
    field(json, "holds", send.holds);
    json += "\"sent\":{";
    kinds(json, send.out.sent(), send);
    json += "},\"skipped\":{";
    kinds(json, send.skipped, send);
    json += "},";
    field(json, "bytes_sent", send.out.bytesWritten());
    const ReceiveCounts& r = in.counts();
    json += "\"received\":{";
    field(json, "bytes", r.bytes);
    field(json, "control", r.controlFrames);
    field(json, "other_frames", r.otherFrames);
    field(json, "bad_sums", r.badSums);
    field(json, "other_bytes", r.otherBytes, true);
    json += "},\"last_channels\":";
    if (const auto& channels = in.lastChannels()) {
        // Names label channels by position: a change of order or number here must follow the
        // decoder's channel array.
        static constexpr std::array<std::string_view, 9> kNames = {
            "throt", "yaw", "roll", "pitch", "aux1", "aux2", "aux3", "aux4", "aux5"};
        json += '{';
        for (std::size_t i = 0; i < kNames.size(); ++i)
            field(json, kNames[i], (*channels)[i], i + 1 == kNames.size());
        json += '}';
    } else {
        json += "null";
    }
    json += '}';
    return json;
}

} // namespace torvex::sim
