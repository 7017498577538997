/*
 * Reads a signed decimal digit by digit, and builds the message that quotes a text which is not
 * one.
 */
#include "serial/int_text.h"

#include <limits>

namespace torvex {

std::optional<std::int32_t> parseInt32(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Accumulate as a negative number so that the lowest value fits.
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 - (c - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value < kLowest)
            return std::nullopt;
    }
    if (!negative) {
        value = -value;
        // 2147483648 gets through the loop as -2147483648 and is refused only here; with a minus
        // sign it is the valid lowest value.
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::string notAnIntegerMessage(std::string_view text) {
    std::string message = "''";
    message += text;
    message += "'' is not a valid integer value";
    return message;
}

} // namespace torvex
