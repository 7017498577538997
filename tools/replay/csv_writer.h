#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "link/channel_names.h"
#include "link/shared_state.h"

namespace torvex {

// The decoded flight as CSV rows of `time_s,kind,name,x,value`, one value a
// row, so a spreadsheet or a plotting tool can pivot it as it likes:
//   wave samples     0.120000,wave,3,1520,0.25       (name: series 1 … 20, x: sample column)
//                    0.120000,wave,roll,1520,0.25    (name: the channel's name, where it has one)
//   telemetry        0.120000,telemetry,roll,,12.5   (a value only when it changed)
//   recorded writes  0.120000,write,,,88 A1 1C       (the bytes sent, as hex)
// time_s is the capture time of the batch that brought the value; empty for
// a raw dump, which has no times.
class CsvWriter {
public:
    // `names`, when given, are read at each sample: a name a text line gives
    // holds from that line on.
    explicit CsvWriter(std::ostream& out, const ChannelNames* names = nullptr);

    void sample(std::optional<std::uint64_t> timeUs, int series, double x, double y);
    void write(std::uint64_t timeUs, const std::string& hex);
    // Writes the values that differ from the last telemetry written (all of them the first time).
    void telemetry(std::optional<std::uint64_t> timeUs, const Telemetry& now);

private:
    void beginRow(std::optional<std::uint64_t> timeUs, const char* kind, const char* name);

    std::ostream& m_out;
    const ChannelNames* m_names;
    std::optional<Telemetry> m_last;
};

} // namespace torvex
