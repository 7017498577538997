#pragma once
// The encodings a settings file can have, and the conversion of one
// line between the file's bytes and the UTF-8 text the reader works on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvex {

enum class IniEncoding {
    CodePage, // the 8-bit code page (CP936 where the system has none), no byte-order mark
    Utf8,     // no byte-order mark, valid UTF-8 with at least one non-ASCII byte
    Utf8Bom,  // starts with EF BB BF
    Utf16Le,  // starts with FF FE
};

// The encoding a file's first bytes announce. A file without a byte-order
// mark is UTF-8 when its bytes are valid UTF-8 and not all ASCII (what most
// editors outside Windows save); otherwise it is in the code page, as a file
// of ASCII only has always been.
[[nodiscard]] IniEncoding detectIniEncoding(std::string_view bytes);

// The byte-order mark that starts a file of this encoding ("" for the code page).
[[nodiscard]] std::string_view byteOrderMark(IniEncoding encoding);

// One line's bytes (no line end) as UTF-8, and back. A code-page byte
// 0x80 … 0xFF that forms no character is read as U+F780 … U+F7FF (private
// use; no code page gives them), which is written back as that byte, so a
// value keeps its bytes byte for byte. Other bytes that form no character
// become U+FFFD on decoding; on encoding, a character the encoding cannot
// hold becomes '?' (code page) or U+FFFD (UTF-16LE).
[[nodiscard]] std::string decodeIniText(IniEncoding encoding, std::string_view bytes);
[[nodiscard]] std::string encodeIniText(IniEncoding encoding, std::string_view utf8);

// The first of the characters that stand for code-page bytes 0x80 … 0xFF.
inline constexpr char32_t kCodePageByteBase = 0xF700;
// The code-page byte `character` (one whole UTF-8 character) stands for.
[[nodiscard]] std::optional<std::uint8_t> codePageByteOf(std::string_view character);
// `text` with each byte 0x80 … 0xFF that starts no UTF-8 character (an
// escaped \xHH read back) as the character that stands for that byte, so
// the text is valid UTF-8 and still becomes the same bytes in the code page.
[[nodiscard]] std::string keepCodePageBytes(std::string_view text);

// Whether `utf8` comes back unchanged after being written in this encoding and read again.
[[nodiscard]] bool iniEncodingHolds(IniEncoding encoding, std::string_view utf8);

// The length of the well-formed UTF-8 character at the start of `text`
// (1 … 4), or 0 when the first byte starts none (stray continuation byte,
// overlong form, surrogate, beyond U+10FFFF, cut short).
[[nodiscard]] int utf8CharLength(std::string_view text);

// Appends the UTF-8 form of a code point (surrogates and values beyond
// U+10FFFF become U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace torvex
