#include "config/ini_encoding.h"

#include "link/ansi_codec.h"

namespace torvex {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr char32_t kReplacement = 0xFFFD;

// Does no checking: the length must be 1 to 4 and the text must hold that many bytes. For example
// E4 B8 AD gives 0x4000 + 0xE00 + 0x2D, which is U+4E2D.
char32_t decodeUtf8Char(std::string_view text, int length) {
    const auto byte = [&](int i) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[i]));
    };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
        return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
        return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
               (byte(3) & 0x3F);
    }
}

std::string utf16LeToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) {
        // The casts to unsigned char stop bytes from 0x80 up from being sign-extended into the
        // other half of the unit.
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. The extra
                // increment skips the low half just used.
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, u); // a lone surrogate becomes U+FFFD there
    }
    // An odd last byte cannot form a unit, so it reads as one replacement character instead of
    // vanishing.
    if (bytes.size() % 2 != 0)
        appendUtf8(out, kReplacement);
    return out;
}

void appendUtf16Le(std::string& out, char32_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

std::string utf8ToUtf16Le(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    while (!text.empty()) {
        const int length = utf8CharLength(text);
        char32_t c = kReplacement;
        if (length > 0)
            c = decodeUtf8Char(text, length);
        // A malformed byte is skipped alone and becomes one U+FFFD, so the loop always moves
        // forward.
        text.remove_prefix(length > 0 ? static_cast<std::size_t>(length) : 1);
        if (c >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D and lower
            // ten bits 0x200 give D83D DE00.
            c -= 0x10000;
            appendUtf16Le(out, 0xD800 + (c >> 10));
            appendUtf16Le(out, 0xDC00 + (c & 0x3FF));
        } else {
            appendUtf16Le(out, c);
        }
    }
    return out;
}

bool hasReplacement(std::string_view utf8) {
    return utf8.find("\xEF\xBF\xBD") != std::string_view::npos;
}

// The code page's bytes as UTF-8, each byte that forms no character kept as
// the character that stands for it.
std::string codePageToUtf8(std::string_view bytes) {
    std::string whole = AnsiCodec::toUtf8(bytes);
    if (!hasReplacement(whole))
        return whole;
    std::string out;
    out.reserve(whole.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++at;
            continue;
        }
        if (at + 1 < bytes.size()) {
            const std::string pair = AnsiCodec::toUtf8(bytes.substr(at, 2));
            if (!hasReplacement(pair) && !pair.empty() &&
                utf8CharLength(pair) == static_cast<int>(pair.size())) {
                out += pair;
                at += 2;
                continue;
            }
        }
        const std::string single = AnsiCodec::toUtf8(bytes.substr(at, 1));
        if (!hasReplacement(single))
            out += single;
        else
            appendUtf8(out, kCodePageByteBase + byte);
        ++at;
    }
    return out;
}

// Characters that stand for code-page bytes become those bytes again.
std::string utf8ToCodePage(std::string_view utf8) {
    if (utf8.find("\xEF\x9E") == std::string_view::npos &&
        utf8.find("\xEF\x9F") == std::string_view::npos)
        return AnsiCodec::fromUtf8(utf8);
    std::string out;
    std::size_t from = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const int length = utf8CharLength(utf8.substr(at));
        if (length == 3) {
            const char32_t c = decodeUtf8Char(utf8.substr(at), 3);
            if (c >= kCodePageByteBase + 0x80 && c <= kCodePageByteBase + 0xFF) {
                out += AnsiCodec::fromUtf8(utf8.substr(from, at - from));
                out += static_cast<char>(c - kCodePageByteBase);
                at += 3;
                from = at;
                continue;
            }
        }
        at += length > 0 ? static_cast<std::size_t>(length) : 1;
    }
    out += AnsiCodec::fromUtf8(utf8.substr(from));
    return out;
}

} // namespace

std::optional<std::uint8_t> codePageByteOf(std::string_view character) {
    if (utf8CharLength(character) != 3 || character.size() != 3)
        return std::nullopt;
    const char32_t c = decodeUtf8Char(character, 3);
    if (c < kCodePageByteBase + 0x80 || c > kCodePageByteBase + 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(c - kCodePageByteBase);
}

std::string keepCodePageBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const int length = utf8CharLength(text);
        const auto byte = static_cast<unsigned char>(text.front());
        if (length == 0 && byte >= 0x80)
            appendUtf8(out, kCodePageByteBase + byte);
        else
            out.append(text.substr(0, length > 0 ? static_cast<std::size_t>(length) : 1));
        text.remove_prefix(length > 0 ? static_cast<std::size_t>(length) : 1);
    }
    return out;
}

IniEncoding detectIniEncoding(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom))
        return IniEncoding::Utf8Bom;
    if (bytes.starts_with(kUtf16LeBom))
        return IniEncoding::Utf16Le;
    // Chinese names in the code page almost never form valid UTF-8, so a
    // file that does is one an editor saved in UTF-8.
    bool nonAscii = false;
    while (!bytes.empty()) {
        const int length = utf8CharLength(bytes);
        // One malformed or cut-off sequence anywhere is enough to rule out UTF-8 for the whole
        // file.
        if (length == 0)
            return IniEncoding::CodePage;
        nonAscii = nonAscii || length > 1;
        bytes.remove_prefix(static_cast<std::size_t>(length));
    }
    // Pure ASCII and empty files count as code page, so non-ASCII text added to them later is
    // written in the code page.
    return nonAscii ? IniEncoding::Utf8 : IniEncoding::CodePage;
}

// Empty for the encodings without a mark, so callers can skip or write it without a special case.
std::string_view byteOrderMark(IniEncoding encoding) {
    switch (encoding) {
    case IniEncoding::Utf8Bom:
        return kUtf8Bom;
    case IniEncoding::Utf16Le:
        return kUtf16LeBom;
    case IniEncoding::Utf8:
    case IniEncoding::CodePage:
        break;
    }
    return {};
}

std::string decodeIniText(IniEncoding encoding, std::string_view bytes) {
    switch (encoding) {
    case IniEncoding::Utf8:
    case IniEncoding::Utf8Bom:
        return std::string(bytes);
    case IniEncoding::Utf16Le:
        return utf16LeToUtf8(bytes);
    case IniEncoding::CodePage:
        break;
    }
    return codePageToUtf8(bytes);
}

std::string encodeIniText(IniEncoding encoding, std::string_view utf8) {
    switch (encoding) {
    case IniEncoding::Utf8:
    case IniEncoding::Utf8Bom:
        return std::string(utf8);
    case IniEncoding::Utf16Le:
        return utf8ToUtf16Le(utf8);
    case IniEncoding::CodePage:
        break;
    }
    return utf8ToCodePage(utf8);
}

// Tests by a round trip. The UTF-8 cases copy the bytes both ways and so hold everything, while
// UTF-16 fails on malformed input, which comes back as U+FFFD.
bool iniEncodingHolds(IniEncoding encoding, std::string_view utf8) {
    return decodeIniText(encoding, encodeIniText(encoding, utf8)) == utf8;
}

// Returns the length of the valid character at the start, or 0 if the text is empty, malformed or
// cut short. Callers must handle 0 themselves to keep moving.
int utf8CharLength(std::string_view text) {
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    int length = 0;
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms, and F5 upwards would exceed U+10FFFF, so they are
    // not accepted as lead bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (text.size() < static_cast<std::size_t>(length))
        return 0;
    for (int i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0;
    // The byte pattern alone is not enough: E0 80 80 has the right shape but decodes to 0, which
    // needs a single byte.
    const char32_t c = decodeUtf8Char(text, length);
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (overlong || surrogate || c > 0x10FFFF)
        return 0;
    return length;
}

// Surrogates and values past U+10FFFF are replaced first, so what gets appended is valid UTF-8.
void appendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: the upper bits 3 go into the lead byte and the lower six, 0x29,
        // into the next.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace torvex
