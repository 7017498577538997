/*
 * Builds JSON text by appending to a string, without a document tree. Each JsonObject call writes
 * a key and its value and returns the object for chaining; finish closes the text and hands it
 * out. Strings are escaped and repaired on the way, while raw() inserts ready JSON.
 */
#include "mqtt/json_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace torvex {

namespace {

template <typename Float>
void appendShortest(std::string& out, Float value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    std::array<char, 64> buffer{};
    // Writes the fewest digits that read back as the same value. The type matters: 0.1f gives 0.1,
    // but widened to double it would give 0.10000000149011612.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// Length of the valid UTF-8 sequence at `text[i]`, or 0.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned min = 0;
    if (c < 0x80)
        return 1;
    // C0 and C1 are left out because they could only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    // Keeps the lead byte's payload bits. For E2 82 AC that is 2, then 0x82, then 0x20AC, the euro
    // sign.
    unsigned code = c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto d = static_cast<unsigned char>(text[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (d & 0x3F);
    }
    // Refuses overlong forms, values beyond Unicode and the surrogate halves.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

void appendJsonNumber(std::string& out, double value) {
    appendShortest(out, value);
}

void appendJsonNumber(std::string& out, float value) {
    appendShortest(out, value);
}

void appendJsonNumber(std::string& out, std::int64_t value) {
    out += std::to_string(value);
}

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else if (c >= 0x80) {
            const std::size_t length = utf8Length(text, i);
            if (length == 0) {
                // Only one byte is skipped, so valid text right after a bad byte survives.
                out += "\\ufffd";
                ++i;
                continue;
            }
            out.append(text.substr(i, length));
            i += length;
            continue;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

JsonObject& JsonObject::key(std::string_view name) {
    if (!m_first)
        m_text += ',';
    m_first = false;
    appendJsonString(m_text, name);
    m_text += ':';
    return *this;
}

JsonObject& JsonObject::number(std::string_view name, double value) {
    key(name);
    appendJsonNumber(m_text, value);
    return *this;
}

JsonObject& JsonObject::number(std::string_view name, float value) {
    key(name);
    appendJsonNumber(m_text, value);
    return *this;
}

JsonObject& JsonObject::integer(std::string_view name, std::int64_t value) {
    key(name);
    appendJsonNumber(m_text, value);
    return *this;
}

JsonObject& JsonObject::boolean(std::string_view name, bool value) {
    key(name);
    m_text += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::string(std::string_view name, std::string_view value) {
    key(name);
    appendJsonString(m_text, value);
    return *this;
}

// The value is copied unescaped and unchecked; the caller must pass complete, valid JSON.
JsonObject& JsonObject::raw(std::string_view name, std::string_view json) {
    key(name);
    m_text += json;
    return *this;
}

std::string JsonObject::finish() {
    m_text += '}';
    // Moves the text out, so finish must be the last call on the object.
    return std::move(m_text);
}

} // namespace torvex
