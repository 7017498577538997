#include "config/ini_value.h"

#include <charconv>

#include "config/ini_document.h"
#include "link/frames.h"

namespace torvex {

namespace {

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendHexByte(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHexDigitsUpper[byte >> 4];
    out += kHexDigitsUpper[byte & 0xF];
}

// A tab alone does not force the escaped form, although escapedForm writes it as `\t` once another
// character has forced it.
bool needsEscapedForm(std::string_view text, const IniDocument& doc) {
    for (const char c : text)
        if (c != '\t' && isControl(static_cast<unsigned char>(c)))
            return true;
    return !doc.holds(text);
}

// The early return for empty text matters, since front() and back() need a character. The
// unquoting test catches text already in quotes: `"a"` is written `""a""`, so that reading takes
// off only the added pair.
bool needsQuotes(std::string_view text) {
    if (text.empty())
        return false;
    return isBlank(text.front()) || isBlank(text.back()) || unquoteIniValue(text) != text ||
           text.starts_with(kIniEscapeMark);
}

std::string escapedForm(std::string_view text, const IniDocument& doc) {
    std::string out(kIniEscapeMark);
    while (!text.empty()) {
        const int length = utf8CharLength(text);
        const auto byte = static_cast<unsigned char>(text.front());
        if (length == 0) {
            appendHexByte(out, byte); // not UTF-8: kept as the byte it is
        } else if (length > 1) {
            const std::string_view character = text.substr(0, static_cast<std::size_t>(length));
            const std::optional<std::uint8_t> codePageByte = codePageByteOf(character);
            if (codePageByte && doc.encoding() == IniEncoding::CodePage) {
                // Written as itself, the byte could join what follows into a character.
                appendHexByte(out, *codePageByte);
            } else if (doc.holds(character)) {
                out += character;
            } else {
                char digits[8];
                char32_t codePoint = 0;
                for (const char c : character.substr(1))
                    codePoint = (codePoint << 6) | (static_cast<unsigned char>(c) & 0x3F);
                codePoint |= static_cast<char32_t>(byte & (0x7F >> length)) << (6 * (length - 1));
                const auto end = std::to_chars(digits, digits + sizeof digits,
                                               static_cast<std::uint32_t>(codePoint), 16);
                out += "\\u{";
                out.append(digits, end.ptr);
                out += '}';
            }
        } else if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (isControl(byte) || (byte == ' ' && text.size() == 1)) {
            appendHexByte(out, byte); // a space at the very end would be trimmed away
        } else {
            out += static_cast<char>(byte);
        }
        text.remove_prefix(length > 1 ? static_cast<std::size_t>(length) : 1);
    }
    return out;
}

// Reads "\u{H…}" at the start of `text`; the number of characters taken, 0 if malformed.
std::size_t readCodePointEscape(std::string_view text, std::string& out) {
    if (!text.starts_with("\\u{"))
        return 0;
    std::uint32_t codePoint = 0;
    std::size_t at = 3;
    // At most six digits are taken, so the value stays below 2^24 and cannot overflow. A seventh
    // digit stands where `}` is required and makes the escape malformed.
    for (; at < text.size() && at < 3 + 6 && hexDigit(text[at]) >= 0; ++at)
        codePoint = codePoint * 16 + static_cast<std::uint32_t>(hexDigit(text[at]));
    if (at == 3 || at >= text.size() || text[at] != '}')
        return 0;
    // Refused here because appendUtf8 would turn such a value into U+FFFD. Nothing has been
    // appended yet, so unescape can keep the sequence literally.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    appendUtf8(out, codePoint);
    return at + 1;
}

std::string unescape(std::string_view body) {
    std::string out;
    out.reserve(body.size());
    std::size_t at = 0;
    while (at < body.size()) {
        const char c = body[at];
        // A backslash that ends the text has nothing to escape and is kept; the test also keeps
        // the read of the next character in bounds.
        if (c != '\\' || at + 1 == body.size()) {
            out += c;
            ++at;
            continue;
        }
        const char next = body[at + 1];
        if (next == '\\' || next == 'r' || next == 'n' || next == 't') {
            out += next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
            at += 2;
        } else if (next == 'x' && at + 3 < body.size() && hexDigit(body[at + 2]) >= 0 &&
                   hexDigit(body[at + 3]) >= 0) {
            out += static_cast<char>(hexDigit(body[at + 2]) * 16 + hexDigit(body[at + 3]));
            at += 4;
        } else if (const std::size_t taken = readCodePointEscape(body.substr(at), out)) {
            at += taken;
        } else {
            out += c; // not an escape this program writes: kept as it stands
            ++at;
        }
    }
    return out;
}

} // namespace

// The sign comes before the base prefix, so `-0x10` is -16 while `0x-10` is refused. A sign or
// prefix with no digits behind it gives nullopt.
std::optional<std::int32_t> parseIniInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        magnitude =
            magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Testing after each digit keeps the next product far inside 64 bits, however long the
        // text is.
        if (magnitude > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // Hexadecimal is taken as a 32-bit pattern: `$FFFFFFFF` becomes -1. A minus negates it in
    // unsigned arithmetic, which wraps instead of overflowing.
    if (base == 16) {
        const auto bits = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    // The negative side reaches one further, so -2147483648 is accepted and 2147483648 is not. The
    // negation below is done in 64 bits because that magnitude does not fit a positive int32.
    if (magnitude > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<double> parseIniFloat(std::string_view text) {
    // std::from_chars accepts a minus but no plus, so the plus is removed here. Without the second
    // test `+-1` would read as -1.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-'))
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters count as failure, so `1.5V` is refused, not read as 1.5; so is a number
    // outside the range of double.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The escaped form is tested first, because quotes cannot protect a line break or a character the
// encoding lacks.
std::string encodeIniTextValue(std::string_view text, const IniDocument& doc) {
    if (needsEscapedForm(text, doc))
        return escapedForm(text, doc);
    if (needsQuotes(text))
        return "\"" + std::string(text) + "\"";
    return std::string(text);
}

std::string decodeIniTextValue(std::string_view raw) {
    if (raw.starts_with(kIniEscapeMark))
        return unescape(raw.substr(kIniEscapeMark.size()));
    return std::string(unquoteIniValue(raw));
}

} // namespace torvex
