// Random bytes through the text-line reader, once whole and once cut into
// pieces where the input says. The checks: both give the same lines, columns,
// names and counts (a line split across ticks decodes once, whole); no line
// handed on is longer than the limit or holds a control byte other than tab;
// every channel name is valid UTF-8 of at most 32 characters without control
// characters.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "link/text_line_reader.h"

namespace {

using namespace torvex;

struct Seen final : TextLineTarget {
    std::string log;
    void textLine(std::string_view line, const TextColumn& column) override {
        if (line.size() > TextLineReader::kMaxLineBytes)
            std::abort();
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                std::abort();
        log += line;
        log += '|';
        for (int c = 0; c < kChannelCount; ++c) {
            if (!column.given.test(static_cast<std::size_t>(c)))
                continue;
            const double v = column.values[static_cast<std::size_t>(c)];
            char text[40];
            // NaN payloads and signs are not part of what a line gives.
            std::snprintf(text, sizeof text, "%d=%.17g ", c, v != v ? 0.0 : v);
            log += text;
            if (v != v)
                log += "gap ";
        }
        log += column.header ? "H" : "";
        log += column.dropped ? "D\n" : "\n";
    }
};

void checkName(const std::string& name) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto b = static_cast<unsigned char>(name[i]);
        const std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > name.size() || b < 0x20 || b == 0x7F)
            std::abort();
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80)
                std::abort();
        i += length;
        ++characters;
    }
    if (characters > kChannelNameMax ||
        (!name.empty() && (name.front() == ' ' || name.back() == ' ')))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte chooses how the second run cuts the rest into ticks.
    const std::size_t step = 1 + data[0] % 64;
    const std::uint8_t* bytes = data + 1;
    const std::size_t count = size - 1;

    TextLineReader wholeReader;
    ChannelNames wholeNames;
    Seen whole;
    wholeReader.feed(bytes, count, wholeNames, whole);

    TextLineReader cutReader;
    ChannelNames cutNames;
    Seen cut;
    for (std::size_t at = 0; at < count; at += step)
        cutReader.feed(bytes + at, std::min(step, count - at), cutNames, cut);

    if (whole.log != cut.log || wholeNames != cutNames ||
        wholeReader.counts().lines != cutReader.counts().lines ||
        wholeReader.counts().skipped != cutReader.counts().skipped ||
        wholeReader.counts().frames != cutReader.counts().frames)
        std::abort();
    for (const std::string& name : wholeNames)
        checkName(name);
    return 0;
}
