#pragma once
// The value forms of the settings file: integers, floats, and texts.
//
// A text value is written as it is whenever it reads back whole. Otherwise:
//  - a text with blanks at either end, a text already enclosed in a pair of
//    quotes, or a text that starts with the escape mark `\:` is written
//    between double quotes, which a reader removes again;
//  - a text with a line break or another control character (tab excepted), or
//    with a character the file's encoding cannot hold, is written in the
//    escaped form: `\:` followed by the text with `\\` for a backslash, `\r`,
//    `\n` and `\t` for CR, LF and tab, `\xHH` for any other control byte, a
//    byte that starts no UTF-8 character, or a space at the very end, and
//    `\u{HHHH}` for a character the encoding lacks. A reader that does not know
//    the form shows the escaped text literally; it never loses the line structure.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvex {

class IniDocument;

inline constexpr std::string_view kIniEscapeMark = "\\:";

// Decimal, or hexadecimal after "0x", "0X" or "$", with an optional sign;
// hexadecimal up to FFFFFFFF wraps into the signed range. nullopt otherwise.
[[nodiscard]] std::optional<std::int32_t> parseIniInteger(std::string_view text);

// Any decimal floating-point text ("." separator, optional exponent), also
// "INF" and "NAN" as the program writes them; nullopt otherwise, and when empty.
[[nodiscard]] std::optional<double> parseIniFloat(std::string_view text);

// The text to write after "key=" so that `text` reads back whole from `doc`.
[[nodiscard]] std::string encodeIniTextValue(std::string_view text, const IniDocument& doc);

// A text read back: `raw` is the value as it stands after '=', trimmed, quotes kept.
[[nodiscard]] std::string decodeIniTextValue(std::string_view raw);

} // namespace torvex
