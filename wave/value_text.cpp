/*
 * Picks the narrowest type that holds a value exactly, then prints the shortest digits that read
 * back as that type.
 */
#include "wave/value_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace torvex {

namespace {

// T selects the float or double overload of to_chars, and with it how many digits are needed.
template <class T> std::string shortest(T value) {
    char text[64];
    const T magnitude = std::abs(value);
    const bool fixed = magnitude == 0 || (magnitude >= T(1e-4) && magnitude < T(1e15));
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value,
                      fixed ? std::chars_format::fixed : std::chars_format::scientific);
    if (error != std::errc())
        return {};
    std::string out(text, end);
    // The program's own scientific form: "1.5E-7", "2E20".
    if (const auto e = out.find('e'); e != std::string::npos) {
        // "1.5e-07" becomes "1.5E-7". A non-zero digit is always left, as values with exponent 0
        // print in fixed form.
        std::string exponent = out.substr(e + 1);
        const bool negative = exponent.front() == '-';
        exponent.erase(0, exponent.find_first_not_of("+-0"));
        out = out.substr(0, e) + 'E' + (negative ? "-" : "") + exponent;
    }
    return out;
}

} // namespace

std::string shortestValueText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0)
        return "0"; // -0 too: a gap-free zero reads back equal
    // Converting a double beyond float's range is undefined, so the range is tested before the
    // cast.
    if (std::abs(value) <= std::numeric_limits<float>::max()) {
        const auto narrow = static_cast<float>(value);
        if (static_cast<double>(narrow) == value)
            return shortest(narrow);
    }
    return shortest(value);
}

} // namespace torvex
