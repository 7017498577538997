#include "link/channel_names.h"

#include <cstdint>

namespace torvex {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the UTF-8 character starting at `at`, or 0 when the bytes
// there form none (a stray continuation byte, a cut or overlong sequence).
std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

bool isBlank(std::string_view character) {
    return character == " ";
}

} // namespace

std::string cleanChannelName(std::string_view utf8) {
    std::string out;
    std::size_t characters = 0;
    std::size_t lastKept = 0; // out's size after its last character that is no blank
    for (std::size_t at = 0; at < utf8.size() && characters < kChannelNameMax;) {
        std::size_t length = characterLength(utf8, at);
        std::string_view character = length ? utf8.substr(at, length) : kReplacement;
        at += length ? length : 1;
        const auto first = static_cast<std::uint8_t>(character.front());
        // C0 controls, DEL, the C1 controls (U+0080 … U+009F) and the line and
        // paragraph separators (U+2028, U+2029) are no part of a name.
        const bool control = first < 0x20 || first == 0x7F ||
                             (first == 0xC2 && static_cast<std::uint8_t>(character[1]) < 0xA0) ||
                             character == "\xE2\x80\xA8" || character == "\xE2\x80\xA9";
        if (control)
            character = " ";
        if (out.empty() && isBlank(character))
            continue;
        out += character;
        ++characters;
        if (!isBlank(character))
            lastKept = out.size();
    }
    out.resize(lastKept);
    return out;
}

std::string shownChannelName(const ChannelNames& names, int channel) {
    if (channel >= 0 && channel < kChannelCount &&
        !names[static_cast<std::size_t>(channel)].empty())
        return names[static_cast<std::size_t>(channel)];
    return "Series" + std::to_string(channel + 1);
}

} // namespace torvex
