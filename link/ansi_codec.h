#pragma once
// The 8-bit code page that the link and the settings file speak: the system's
// ANSI code page on Windows, CP936 (GBK) elsewhere. Decoding never fails:
// bytes that form no character become U+FFFD, and a 0x00 byte is a character
// like any other (it never ends a text early).

#include <string>
#include <string_view>

namespace torvex {

class AnsiCodec {
public:
    // Code-page bytes to UTF-8.
    [[nodiscard]] static std::string toUtf8(std::string_view ansi);
    // UTF-8 to code-page bytes; a character the code page lacks becomes '?'.
    [[nodiscard]] static std::string fromUtf8(std::string_view utf8);
    // Whether this byte starts a two-byte character of the code page.
    [[nodiscard]] static bool isLeadByte(unsigned char byte);
};

// Cuts a byte stream into whole characters: a two-byte character whose bytes
// arrive in two batches is held back until its second byte is there.
class AnsiStreamDecoder {
public:
    // The code-page bytes of every whole character so far, in order.
    [[nodiscard]] std::string complete(std::string_view bytes);
    // The same, decoded to UTF-8.
    [[nodiscard]] std::string decode(std::string_view bytes) {
        return AnsiCodec::toUtf8(complete(bytes));
    }
    // Whatever is held back (a lone lead byte), given up as it is.
    [[nodiscard]] std::string flush();

private:
    std::string m_carry;
};

} // namespace torvex
