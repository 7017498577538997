#include "link/text_number.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace torvex {

namespace {

std::optional<double> parseHex(std::string_view digits) {
    constexpr std::size_t kMaxDigits = 16;
    if (digits.empty() || digits.size() > kMaxDigits)
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return static_cast<double>(value);
}

// A decimal too large or too small for a double: infinity or zero, as a
// printf of the same value would have given.
double outOfRange(std::string_view digits) {
    const std::size_t e = digits.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
    return tiny ? 0.0 : std::numeric_limits<double>::infinity();
}

} // namespace

std::optional<double> parseTextNumber(std::string_view token) {
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    // from_chars takes no sign of its own here, so "+-1" and "--1" stay no number.
    if (token.empty() || token.front() == '+' || token.front() == '-')
        return std::nullopt;
    std::optional<double> value;
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        value = parseHex(token.substr(2));
    } else {
        double parsed = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), parsed,
                                                  std::chars_format::general);
        if (end != token.data() + token.size())
            return std::nullopt;
        if (error == std::errc::result_out_of_range)
            value = outOfRange(token);
        else if (error == std::errc{})
            value = parsed;
    }
    if (value && negative)
        *value = -*value;
    return value;
}

} // namespace torvex
