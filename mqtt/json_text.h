#pragma once
// The little JSON this program writes: numbers with the fewest digits that
// read back as the stored value, and strings escaped for any bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace torvex {

// Shortest text that gives back `value` as a double; not-a-number and the
// infinities, which JSON cannot hold, become null.
void appendJsonNumber(std::string& out, double value);
// The same for a single-precision value: its own shortest form (3.7f is 3.7).
void appendJsonNumber(std::string& out, float value);
void appendJsonNumber(std::string& out, std::int64_t value);
// A quoted string. Bytes that are not valid UTF-8 become U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

// Builds one flat-or-nested object: {"a":1,"b":[1,2]} without a library.
class JsonObject {
public:
    JsonObject() { m_text = "{"; }
    JsonObject& key(std::string_view name);
    JsonObject& number(std::string_view name, double value);
    JsonObject& number(std::string_view name, float value);
    JsonObject& integer(std::string_view name, std::int64_t value);
    JsonObject& boolean(std::string_view name, bool value);
    JsonObject& string(std::string_view name, std::string_view value);
    // A value already written as JSON.
    JsonObject& raw(std::string_view name, std::string_view json);
    [[nodiscard]] std::string finish(); // the object is spent afterwards

private:
    std::string m_text;
    bool m_first = true;
};

} // namespace torvex
