/*
 * Lets snprintf round the value in scientific form, then rebuilds the text from the bare digits
 * and the exponent, so notation, separator and zeros are decided here.
 */
#include "link/float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace torvex {

namespace {

constexpr int kSignificantDigits = 15;

void trimTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

} // namespace

std::string FloatText(double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Negative zero compares equal too, so it loses its sign.
    if (value == 0.0)
        return "0";

    // Round once to 15 significant digits; the exponent of the rounded value
    // decides the notation, so 999999999999999.9 becomes 1E15.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*E", kSignificantDigits - 1, std::fabs(value));
    std::string digits;
    const char* c = buf;
    // Keeping digits only drops the decimal separator, whichever one the locale prints; c stops at
    // the E for the exponent.
    for (; *c != 'E'; ++c)
        if (*c >= '0' && *c <= '9')
            digits.push_back(*c);
    const int exponent = std::atoi(c + 1);

    std::string out = value < 0 ? "-" : "";
    if (exponent >= -4 && exponent < kSignificantDigits) {
        std::string integerPart;
        std::string fraction;
        if (exponent >= 0) {
            // For 123.45 the exponent is 2, so three digits go before the point.
            integerPart = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
            fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
        } else {
            integerPart = "0";
            // For 0.00123 the exponent is -3, so two zeros precede the digits.
            fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        trimTrailingZeros(fraction);
        out += integerPart;
        if (!fraction.empty())
            out += "." + fraction;
        return out;
    }

    // 1.5e20 ends as 1.5E20, without a plus sign.
    std::string mantissaTail = digits.substr(1);
    trimTrailingZeros(mantissaTail);
    out += digits[0];
    if (!mantissaTail.empty())
        out += "." + mantissaTail;
    out += "E";
    if (exponent < 0)
        out += "-";
    out += std::to_string(std::abs(exponent));
    return out;
}

} // namespace torvex
