#pragma once
// Just enough JSON for the replay report: strings (UTF-8 in, escaped out) and
// numbers at full precision.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "link/float_text.h"

namespace torvex::json {

inline void appendString(std::string& out, std::string_view utf8) {
    out.push_back('"');
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                out += escaped;
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

// Finite values as numbers that read back to the same double; the others,
// which JSON cannot hold, as the program's own texts "INF", "-INF", "NAN".
inline void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        appendString(out, FloatText(value));
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    out += text;
}

inline void appendKey(std::string& out, std::string_view key) {
    appendString(out, key);
    out.push_back(':');
}

} // namespace torvex::json
